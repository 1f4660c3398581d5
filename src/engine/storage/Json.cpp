/*
 * Parses JSON text that may be damaged or extreme, and reads single fields clamped to their C++
 * type. ParseJson checks nesting, repairs UTF-8 and tames huge numbers, in that order, before the
 * library parses; the two rewriting steps make a new text only when something has to change. Scans
 * that look for brackets, numbers or separators share one string tracker, so characters inside
 * quotes are not taken for structure. The readers leave the output alone when a field is absent or
 * of the wrong kind.
 */
#include "engine/storage/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace engine::storage {

// Compact form without added spaces or line breaks; throws when a string inside is not valid
// UTF-8.
std::string ToText(const Json& value) { return value.dump(); }

namespace {
// Tells the characters of JSON strings (their quotes and all between) from the rest, in order.
struct StringSkipper {
    bool inString = false;
    bool escaped = false;
    // Feed it the characters one by one from the start, as its state carries over. In "a\"b" the
    // backslash marks the next quote as escaped, so the string ends at the quote after b. Both
    // enclosing quotes count as skipped.
    bool Skips(char c) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            return true;
        }
        inString = c == '"';
        return inString;
    }
};
}  // namespace

// Stops as soon as the limit is passed, so a result above it means too deep, not how deep: "[[[["
// with limit 2 returns 3. Kinds of bracket are not matched up; that is left to the parser.
int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    StringSkipper strings;
    for (const char c : text) {
        if (strings.Skips(c)) continue;
        switch (c) {
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closer must not take the depth below zero, or it would hide later
                // nesting: "]][[" still counts 2.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

namespace {
// Length of the JSON number at the start of `s`, or 0 when it is not one by JSON's rules.
std::size_t numberLength(std::string_view s) {
    std::size_t i = 0;
    // Moves past a run of digits and tells whether there was at least one.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    // A leading zero stands alone in JSON, so "012" gives length 1.
    if (i < s.size() && s[i] == '0') {
        ++i;
    } else if (!digits()) {
        return 0;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        // A point needs a digit after it, as does an exponent: "1." gives 0 while "1.5e+3" gives
        // 6.
        if (!digits()) return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return 0;
    }
    return i;
}

// The reader refuses a number beyond double (1e400) and with it the whole text. Such numbers are
// written as the largest double of their sign instead, so each field can clamp it to its own type.
// Returns the rewritten text, or nothing when no number needed it.
std::optional<std::string> tameHugeNumbers(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    StringSkipper strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (strings.Skips(c)) continue;
        if (c != '-' && (c < '0' || c > '9')) continue;
        const std::size_t n = numberLength(text.substr(i));
        if (n == 0) continue;  // left for the reader to refuse
        // strtod needs a terminated string, which a view does not promise. It returns infinity on
        // overflow; a number too small, such as 1e-400, is not infinite and stays as written.
        const std::string token(text.substr(i, n));
        if (std::isinf(std::strtod(token.c_str(), nullptr))) {
            if (!out) out.emplace();
            // Copies the untouched stretch since the last replacement. For [1,1e400] the match is
            // at 3: "[1," is copied, the largest double follows, copied becomes 8 and the final
            // append adds "]".
            out->append(text.substr(copied, i - copied));
            out->append(token[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308");
            copied = i + n;
        }
        // Together with the loop's own step this lands just after the number, so the 400 of 1e400
        // is not scanned as a number of its own.
        i += n - 1;
    }
    if (out) out->append(text.substr(copied));
    return out;
}
}  // namespace

// Returns nothing when the text is already well formed; otherwise a copy in which each byte that
// starts no valid sequence is replaced.
std::optional<std::string> RepairUtf8(std::string_view text) {
    std::optional<std::string> out;
    std::size_t copied = 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The bounds test makes a sequence cut off at the end of the text count as broken instead of
    // reading past it.
    const auto cont = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        std::size_t n = 0;  // length of a well-formed sequence at i, 0 when there is none
        // Stray continuation bytes and the leads 0xC0, 0xC1 and 0xF5 upwards match no branch and
        // keep n at 0: such leads could only begin overlong forms or code points beyond U+10FFFF.
        if (c < 0x80) {
            n = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = cont(i + 1) ? 2 : 0;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            const unsigned char c1 = byte(i + 1);
            // No overlong forms, no UTF-16 surrogates.
            n = (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) ? 0 : 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            const unsigned char c1 = byte(i + 1);
            // Keeps four-byte forms within U+10000 to U+10FFFF.
            n = (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F) ? 0 : 4;
        }
        if (n > 0) {
            i += n;
            continue;
        }
        if (!out) out.emplace();
        out->append(text.substr(copied, i - copied));
        // U+FFFD, the replacement character, in UTF-8.
        out->append("\xEF\xBF\xBD");
        // Steps over one byte only, so valid text right after a broken sequence survives: E2 82 41
        // becomes two replacement characters and "A".
        copied = ++i;
    }
    if (out) out->append(text.substr(copied));
    return out;
}

// Gives one piece more than there are separators outside strings, so empty text gives one empty
// piece. 1,"a,b",2 splits into three at commas. Brackets do not protect a separator: [1,2] splits
// into "[1" and "2]".
std::vector<std::string> SplitOutsideStrings(std::string_view text, char separator) {
    std::vector<std::string> out;
    StringSkipper strings;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (strings.Skips(text[i]) || text[i] != separator) continue;
        out.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    out.emplace_back(text.substr(start));
    return out;
}

JsonParseResult ParseJson(std::string_view text, int maxDepth) {
    JsonParseResult r;
    // Comes first, so text nested too deeply is turned away before it is copied or parsed.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) {
        r.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return r;
    }
    const std::optional<std::string> repaired = RepairUtf8(text);
    if (repaired) {
        // text now views the repaired copy, which must therefore live until parsing is done; the
        // same holds for tamed below.
        text = *repaired;
        r.repairedUtf8 = true;
    }
    const std::optional<std::string> tamed = tameHugeNumbers(text);
    if (tamed) text = *tamed;
    try {
        r.value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        r.error = e.what();
    }
    return r;
}

namespace {
ReadStatus clampToInt(double v, int& out) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Compared as doubles before the cast, because casting a value outside int's range is
    // undefined. Callers rule out NaN and fractions first.
    if (v < lo) {
        out = std::numeric_limits<int>::min();
        return ReadStatus::Adjusted;
    }
    if (v > hi) {
        out = std::numeric_limits<int>::max();
        return ReadStatus::Adjusted;
    }
    out = static_cast<int>(v);
    return ReadStatus::Ok;
}
}  // namespace

// An absent field is Ok and leaves out as the caller set it, so defaults go in beforehand. A null
// value is Failed, as it is not a number.
ReadStatus ReadInt(const Json& object, const char* name, int& out) {
    if (!object.is_object()) return ReadStatus::Failed;
    auto it = object.find(name);
    if (it == object.end()) return ReadStatus::Ok;
    // The library counts unsigned values as integers too, so they are kept out here: one above the
    // int64 range would turn negative.
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        const auto v = it->get<std::int64_t>();
        // The double may round, but only beyond 2^53, far outside int, so the clamped result is
        // the same.
        return clampToInt(static_cast<double>(v), out);
    }
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        // 3000000000 becomes 2147483647 and is reported as Adjusted.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            out = std::numeric_limits<int>::max();
            return ReadStatus::Adjusted;
        }
        out = static_cast<int>(v);
        return ReadStatus::Ok;
    }
    if (it->is_number_float()) {
        // The reader turns integers too long for 64 bits into floats; whole numbers still count.
        const double v = it->get<double>();
        // 3.0 is read as 3; 2.5 is Failed and out keeps its value.
        if (!std::isfinite(v) || std::trunc(v) != v) return ReadStatus::Failed;
        return clampToInt(v, out);
    }
    return ReadStatus::Failed;
}

ReadStatus ReadFloat(const Json& object, const char* name, float& out) {
    if (!object.is_object()) return ReadStatus::Failed;
    auto it = object.find(name);
    if (it == object.end()) return ReadStatus::Ok;
    if (!it->is_number()) return ReadStatus::Failed;
    const double v = it->get<double>();
    if (std::isnan(v)) return ReadStatus::Failed;
    // A number such as 1e400 arrives as the largest double after ParseJson, exceeds this bound and
    // ends as the largest float, Adjusted.
    constexpr double hi = std::numeric_limits<float>::max();
    if (v > hi || v < -hi) {
        // Converting a double beyond float range is undefined, and an infinity writes as null.
        out = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return ReadStatus::Adjusted;
    }
    out = static_cast<float>(v);
    return ReadStatus::Ok;
}

// No conversion between kinds: a number under this name is Failed, not turned into text.
ReadStatus ReadString(const Json& object, const char* name, std::string& out) {
    if (!object.is_object()) return ReadStatus::Failed;
    auto it = object.find(name);
    if (it == object.end()) return ReadStatus::Ok;
    if (!it->is_string()) return ReadStatus::Failed;
    out = it->get<std::string>();
    return ReadStatus::Ok;
}

}  // namespace engine::storage
