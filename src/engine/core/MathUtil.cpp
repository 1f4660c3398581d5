/*
 * Builds, takes apart and steps rotations and positions, taking and giving angles in degrees while
 * computing in radians. Euler and ToEuler rely on the same axis order, so a change to one needs a
 * matching change in the other. RotateTowards measures the gap with AngleBetween and turns it into
 * a slerp fraction.
 */
#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine::core {

glm::quat Euler(float xDeg, float yDeg, float zDeg) {
    const glm::quat qx = glm::angleAxis(glm::radians(xDeg), kRight);
    const glm::quat qy = glm::angleAxis(glm::radians(yDeg), kUp);
    const glm::quat qz = glm::angleAxis(glm::radians(zDeg), kForward);
    return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Inverse of the y * x * z composition above.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float x, y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination can
    // be read, so y gets all of it: Euler(90, 30, 10) comes back as about (90, 20, 0).
    if (std::abs(sinX) >= 0.9999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = 2.0f * std::atan2(q.y, q.w);
        z = 0.0f;
    } else {
        // asin only yields -90 to 90 degrees, so Euler(100, 0, 0) comes back as the equal rotation
        // (80, 180, 180).
        x = std::asin(sinX);
        y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float r) {
        float d = glm::degrees(r);
        // fmod keeps the sign: -450 becomes -90, then 270.
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test avoids a division by zero when maxDistanceDelta is negative and the target is
    // already reached.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding above 1 from making acos
    // return NaN. The result lies between 0 and 180.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = AngleBetween(from, to);
    if (angle == 0.0f) return to;
    // 90 degrees apart with a limit of 30 gives t = 1/3; the return above keeps a zero angle out
    // of the division.
    const float t = std::min(1.0f, maxDegreesDelta / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine::core
