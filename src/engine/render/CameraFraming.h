#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {

class Camera;

// Keeps a set of world points inside a window of the screen whatever the screen's shape: the
// camera on the same object gets the narrowest field of view, not below `baseFieldOfView`, at
// which the points fit the window, and the smallest lens shift that brings them inside it. At the
// shape a scene was tuned for nothing changes; a narrower or wider screen widens the view instead
// of cutting its sides, and UI over part of the screen can keep the points clear of it.
class CameraFraming : public core::Component {
public:
    std::vector<glm::vec3> points;  // world space
    float baseFieldOfView = 60.0f;  // vertical, degrees
    // The window as fractions of the screen: left, top, right, bottom (y down, like pixels).
    glm::vec4 window{0.0f, 0.0f, 1.0f, 1.0f};
    float margin = 0.02f;  // fraction of the window's size kept clear on each side

    // Sets the camera for a screen of `screenSize` pixels; false when no camera or no points.
    bool Apply(const glm::vec2& screenSize);
    void LateUpdate() override;

    // The field of view (degrees) and lens shift that `camera` needs; the camera is not changed.
    struct Fit {
        float fieldOfView = 60.0f;
        glm::vec2 lensShift{0.0f};
    };
    static Fit Solve(const Camera& camera, const std::vector<glm::vec3>& points, float baseFieldOfView,
                     const glm::vec4& window, float margin, float aspect);
};

}  // namespace engine::render
