#pragma once

#include <cstdint>
#include <limits>

namespace game::progress {

// Record arithmetic stops at the ends of 32 bits instead of wrapping: a stored counter may already
// stand at one of them.
constexpr std::int32_t Saturate(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return Saturate(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    return Saturate(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

}  // namespace game::progress
