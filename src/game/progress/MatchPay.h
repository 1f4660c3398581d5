#pragma once

#include <cstdint>

#include "game/progress/GameData.h"

namespace game::progress {

// What a match pays before the stadium and tickets factors.
inline constexpr float kWinPay = 200.0f;
inline constexpr float kDrawPay = 150.0f;
inline constexpr float kLossPay = 100.0f;

// stadium benefit x ticket benefit x `base`, multiplied in single precision and truncated toward
// zero; past the 32-bit range it stays at the largest value instead of wrapping. The match pays
// this and the menu shows it before the match.
std::int32_t MatchPay(const GameData& data, std::int32_t stadiumLevel, std::int32_t ticketsLevel, float base);

}  // namespace game::progress
