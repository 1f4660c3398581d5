#include "game/foundation/NumberText.h"

namespace game::foundation {

namespace {
constexpr std::int64_t kMillion = 1000000;
constexpr std::int64_t kBillion = 1000000000;

std::string scaled(std::uint64_t magnitude, std::uint64_t unit, char suffix) {
    const std::uint64_t whole = magnitude / unit;
    std::string text = std::to_string(whole);
    // One decimal while the whole part is short; past that the tenths add nothing a player reads.
    if (whole < 100) {
        const std::uint64_t tenth = magnitude % unit / (unit / 10);
        if (tenth != 0) text += "." + std::to_string(tenth);
    }
    return text + suffix;
}

std::uint64_t magnitudeOf(std::int64_t value) {
    // The most negative value has no positive counterpart in 64 bits; its magnitude does in unsigned.
    return value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}
}  // namespace

std::string ShortNumber(std::int64_t value) {
    const std::uint64_t m = magnitudeOf(value);
    const std::string sign = value < 0 ? "-" : "";
    if (m < static_cast<std::uint64_t>(kMillion)) return sign + std::to_string(m);
    if (m < static_cast<std::uint64_t>(kBillion)) return sign + scaled(m, kMillion, 'M');
    return sign + scaled(m, kBillion, 'B');
}

std::string GroupedNumber(std::int64_t value) {
    const std::string digits = std::to_string(magnitudeOf(value));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (value < 0 ? "-" : "") + out;
}

}  // namespace game::foundation
