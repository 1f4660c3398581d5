#pragma once

#include <glm/glm.hpp>

namespace game::match {

// The ranges a formation root may take: x across the pitch, z along it; first the lowest value,
// then the highest.
struct MovementLimits {
    glm::vec2 HorizontalLimit{0.0f};
    glm::vec2 VerticalLimit{0.0f};
};

}  // namespace game::match
