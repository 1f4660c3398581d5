#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::core {

// Conventions: +z is forward, +y up, +x right. The renderer mirrors z when it builds the view, so
// angles and look rotations behave like a left-handed game engine's: a +90 degree turn about y
// takes forward (0,0,1) to right (1,0,0).
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied z first, then x, then y.
glm::quat Euler(float xDeg, float yDeg, float zDeg);
inline glm::quat Euler(const glm::vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
glm::vec3 ToEuler(const glm::quat& q);  // degrees in [0, 360)

glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
float AngleBetween(const glm::quat& a, const glm::quat& b);  // degrees

bool IsFinite(const glm::vec3& v);
bool IsFinite(const glm::quat& q);

}  // namespace engine::core
