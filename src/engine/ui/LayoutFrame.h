#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace engine::ui {

// A laid-out UI node: a 2-D affine map from its own units (canvas units, y up, origin at its
// pivot) to drawable pixels (y down), and the rectangle its children anchor to, in its units.
struct LayoutFrame {
    glm::mat3 toPixels{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
    bool valid = false;

    glm::vec2 ToPixels(const glm::vec2& local) const { return glm::vec2(toPixels * glm::vec3(local, 1.0f)); }
    // Pixels per unit along the node's own x and y.
    glm::vec2 PixelScale() const {
        return {glm::length(glm::vec2(toPixels[0])), glm::length(glm::vec2(toPixels[1]))};
    }
    // Turn on screen in degrees, counter-clockwise positive as the player sees it.
    float ScreenAngle() const { return glm::degrees(std::atan2(-toPixels[0].y, toPixels[0].x)); }
    // Pixels back to the node's units; false when the node is scaled to nothing.
    bool FromPixels(const glm::vec2& px, glm::vec2& local) const {
        const glm::mat2 m{glm::vec2(toPixels[0]), glm::vec2(toPixels[1])};
        const float det = glm::determinant(m);
        if (std::abs(det) < 1e-12f) return false;
        local = glm::inverse(m) * (px - glm::vec2(toPixels[2]));
        return true;
    }
    bool Contains(const glm::vec2& px) const {
        glm::vec2 p;
        if (!valid || !FromPixels(px, p)) return false;
        return p.x >= rectMin.x && p.y >= rectMin.y && p.x <= rectMin.x + rectSize.x &&
               p.y <= rectMin.y + rectSize.y;
    }
};

}  // namespace engine::ui
