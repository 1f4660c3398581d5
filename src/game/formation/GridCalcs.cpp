/*
 * Computes cell positions from a corner start point plus whole steps along x and z; the
 * two-argument form goes through a single index first.
 */
#include "game/formation/GridCalcs.h"

namespace game::formation {

GridCalcs::GridCalcs(const glm::vec3& size, const glm::vec2& offset)
    : _maxX(static_cast<std::int32_t>(size.x)),
      _maxY(static_cast<std::int32_t>(size.y)),
      _offsetX(offset.x),
      _offsetY(offset.y),
      _startPoint(-_offsetX * static_cast<float>(_maxX - 1) / 2.0f, 0.0f,
                  -_offsetY * static_cast<float>(_maxY - 1) / 2.0f) {}

std::int32_t GridCalcs::getIndex(std::int32_t row, std::int32_t column) const { return row + column * _maxY; }

// On the 10 by 10 game grid the start is x -13.725, z -24.75. Cell (3, 2) has index 23, giving a =
// 3, b = 2 and the position x -4.575, z -13.75.
glm::vec3 GridCalcs::GetPosition(std::int32_t index) const {
    const std::int32_t a = index % _maxX;
    const std::int32_t b = (index / _maxX) % _maxY;
    return {_startPoint.x + _offsetX * static_cast<float>(a), 0.0f,
            _startPoint.z + _offsetY * static_cast<float>(b)};
}

glm::vec3 GridCalcs::GetPosition(std::int32_t row, std::int32_t column) const {
    return GetPosition(getIndex(row, column));
}

}  // namespace game::formation
