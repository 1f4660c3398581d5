/*
 * Copies vectors, rotations and poses component by component between glm and Bullet, narrowing
 * Bullet's scalars to float on the way back, and tests Bullet values for NaN and infinity.
 */
#pragma once

// glm <-> Bullet conversions for the bridge's .cpp files. Never included from a public header.

#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics::detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
// glm's constructor takes w first and Bullet's takes it last: the identity is (1, 0, 0, 0) here
// but (0, 0, 0, 1) there.
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                     static_cast<float>(q.z()));
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool IsFinite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return IsFinite(t.getOrigin()) && IsFinite(b[0]) && IsFinite(b[1]) && IsFinite(b[2]);
}

}  // namespace engine::physics::detail
