#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::storage {

// Objects keep their members in insertion order, so stored texts list members as written.
using Json = nlohmann::ordered_json;

// Deeper texts are refused before the reader sees them: the reader and the value's copies recurse
// once per level, and a small thread stack ends well before a hostile text does.
constexpr int kMaxJsonDepth = 64;

// Compact text, no spaces.
std::string ToText(const Json& value);

struct JsonParseResult {
    std::optional<Json> value;
    std::string error;          // empty on success
    bool repairedUtf8 = false;  // bytes that were not UTF-8 were read as U+FFFD
    bool Ok() const { return value.has_value(); }
};

// Parses without throwing; failures (nesting beyond `maxDepth` included) carry the reader's message.
// The reader refuses a whole text for one byte that is not UTF-8: such bytes are read as U+FFFD.
JsonParseResult ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD; nothing when it is well formed.
std::optional<std::string> RepairUtf8(std::string_view text);

// The pieces of `text` between the `separator`s that stand outside JSON strings; empty pieces kept.
std::vector<std::string> SplitOutsideStrings(std::string_view text, char separator);

// How deep arrays and objects nest in `text`, strings skipped; stops counting past `limit`.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// What a member read did.
enum class ReadStatus {
    Ok,        // read as stored, or missing (then `out` is left as it is)
    Adjusted,  // a number outside what `out` can hold, brought to the nearest value it can
    Failed,    // not the right kind of value
};

// Typed member reads. Integers are 32 bits: a larger stored integer (or an integral number written
// with an exponent) is clamped to the range. Floats are finite 32-bit values: a larger stored
// number becomes the largest float of its sign.
ReadStatus ReadInt(const Json& object, const char* name, int& out);
ReadStatus ReadFloat(const Json& object, const char* name, float& out);
ReadStatus ReadString(const Json& object, const char* name, std::string& out);

}  // namespace engine::storage
