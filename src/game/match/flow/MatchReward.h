#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "game/progress/GameData.h"

namespace game::match {

enum class MatchResult { Win, Draw, Loss };

// x: the player's goals, y: the opponent's.
MatchResult ResultOf(glm::vec2 score);
const char* ResultName(MatchResult result);  // "win", "draw", "loss"

// The coins a match pays: stadium benefit x ticket benefit x base (200 win, 150 draw, 100 loss),
// multiplied in single precision and truncated toward zero. Past the 32-bit range it stays at the
// largest value instead of wrapping (only a damaged or edited store gets there).
std::int32_t GetReward(const progress::GameData& data, std::int32_t stadiumLevel, std::int32_t ticketsLevel,
                       glm::vec2 score);

// Truncates toward zero and saturates at the ends of the 32-bit range (NaN gives 0).
std::int32_t SaturatingInt(float value);
// coins + amount, saturating at the ends of the 32-bit range.
std::int32_t AddCoins(std::int32_t coins, std::int32_t amount);

}  // namespace game::match
