#include "game/progress/GameData.h"

#include <cmath>
#include <limits>

namespace game::progress {

namespace {
// Repeated multiplication in double, as the price rules are defined; not pow().
// Every factor is above 1, so once past the 32-bit range the result is settled (it clamps) and
// the loop can stop: a damaged store holding a huge level must not stall the game.
double grow(double start, double factor, std::int64_t steps) {
    double v = start;
    for (std::int64_t i = 0; i < steps && v < 4.0e9; ++i) v *= factor;
    return v;
}

std::int64_t stepsAbove1(std::int32_t level) { return level <= 1 ? 0 : static_cast<std::int64_t>(level) - 1; }

// Truncates toward zero; values past the 32-bit range clamp to its ends.
std::int32_t toInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(v));
}

std::vector<glm::vec2> cells(int firstRow, int lastRow) {
    std::vector<glm::vec2> out;
    for (int x = 1; x <= 8; ++x) {
        for (int y = firstRow; y <= lastRow; ++y)
            out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return out;
}
}  // namespace

const std::vector<glm::vec2>& GameData::AllowedCoordinates() {
    if (!_allowedCoordinates)
        _allowedCoordinates = std::make_unique<std::vector<glm::vec2>>(getAllowedCoordinates());
    return *_allowedCoordinates;
}

const std::vector<glm::vec2>& GameData::OpponentAllowedCoordinates() {
    if (!_opponentAllowedCoordinates) {
        _opponentAllowedCoordinates =
            std::make_unique<std::vector<glm::vec2>>(getOpponentAllowedCoordinates());
    }
    return *_opponentAllowedCoordinates;
}

std::vector<glm::vec2> GameData::getAllowedCoordinates() { return cells(0, 4); }
std::vector<glm::vec2> GameData::getOpponentAllowedCoordinates() { return cells(5, 9); }

std::int32_t GameData::getPlayerPrice(std::int32_t n) const {
    const double factor = n <= 5 ? 1.1 : (n <= 10 ? 1.2 : 1.3);
    return toInt(grow(startPlayerCost, factor, n <= 0 ? 0 : n));
}

std::int32_t GameData::GetStadiumCost(std::int32_t level) const {
    return toInt(grow(startStadiumCost, 2.5, stepsAbove1(level)));
}

std::int32_t GameData::GetTicketsCost(std::int32_t level) const {
    return toInt(grow(startTicketsCost, 1.5, stepsAbove1(level)));
}

float GameData::GetStadiumBenefit(std::int32_t level) const {
    return static_cast<float>(toInt(grow(1.0, 2.0, stepsAbove1(level))));
}

float GameData::GetTicketBenefit(std::int32_t level) const {
    return static_cast<float>(toInt(grow(1.0, 1.15, stepsAbove1(level))));
}

}  // namespace game::progress
