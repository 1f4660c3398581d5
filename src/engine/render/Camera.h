#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::render {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A perspective camera looking along its object's forward (+z). The scene's main camera is the
// enabled camera with the highest depth.
class Camera : public core::Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500.0f;
    float depth = 0.0f;
    glm::vec4 clearColor{0.45f, 0.70f, 0.95f, 1.0f};  // the sky at the horizon
    bool gradientSky = false;                         // fade the sky from clearColor up to zenithColor
    glm::vec3 zenithColor{0.25f, 0.50f, 0.90f};
    // Moves the picture on screen without turning the camera, in normalised device units (2 is
    // the screen's width or height; +x right, +y up), like a shifted lens.
    glm::vec2 lensShift{0.0f};

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    // `screenPoint` in pixels from the top-left corner, `screenSize` the drawable size in pixels.
    Ray ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
    // World point to pixels from the top-left; z is the distance along the view (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;

    static Camera* Main();  // in the current engine; null when there is none

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Main() is asked several times a frame; a walk over every component for it cost more than
    // the physics step in a full match, so live cameras keep a list of their own.
    void unlist();
    unsigned long long _serial;  // creation order, for equal depths
};

}  // namespace engine::render
