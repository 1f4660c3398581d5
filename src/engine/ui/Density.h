#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

// Minimums for fingers and eyes, in density-independent pixels (dp; 160 dp to the inch).
inline constexpr float kMinTapTargetDp = 48.0f;
inline constexpr float kMinTextDp = 12.0f;

// Pixels per dp of a window that is taken for a phone of the same pixel size: phones are about
// 360 x 640 dp and wider (a tablet upright) or taller, so the smaller of the two ratios. A
// landscape window counts as the portrait phone its height holds.
inline float WindowPixelsPerDp(const glm::vec2& size) {
    if (size.x <= 0.0f || size.y <= 0.0f) return 1.0f;
    return glm::min(size.x / 360.0f, size.y / 640.0f);
}

}  // namespace engine::ui
