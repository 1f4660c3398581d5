#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace game::formation {

// Turns a grid cell into a position. The grid is centred on its parent space's origin; cell 0 is
// the corner with the smallest x and z. Immutable; each owner builds its own.
class GridCalcs {
public:
    GridCalcs(const glm::vec3& size, const glm::vec2& offset);

    // Cell centre at height 0.
    glm::vec3 GetPosition(std::int32_t index) const;
    // First argument picks the cell along x (a footballer's Column), second along z (its Row).
    glm::vec3 GetPosition(std::int32_t row, std::int32_t column) const;

    std::int32_t maxX() const { return _maxX; }

    // The game's one grid: 10 by 10 cells, 3.05 across and 5.5 along.
    static GridCalcs Game() { return GridCalcs({10.0f, 10.0f, 0.0f}, {3.05f, 5.5f}); }

private:
    std::int32_t getIndex(std::int32_t row, std::int32_t column) const;

    std::int32_t _maxX;
    std::int32_t _maxY;
    float _offsetX;
    float _offsetY;
    glm::vec3 _startPoint;
};

}  // namespace game::formation
