/*
 * Sizes a Bullet sphere by its radius times the largest absolute scale component, so it stays
 * round under uneven or mirrored scale: radius 0.5 at scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"

namespace engine::physics {

namespace {
float maxAbs(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

SphereCollider::SphereCollider(const Settings& s)
    : Collider(s.center, s.isTrigger, s.material), _radius(std::max(s.radius, 0.0f)) {}

void SphereCollider::SetRadius(float radius) {
    // Clamped before the comparison, so -1 on a zero radius causes no rebuild.
    radius = std::max(radius, 0.0f);
    if (radius == _radius) return;
    _radius = radius;
    shapeChanged();
}

float SphereCollider::WorldRadius() const { return _radius * maxAbs(GetTransform().LossyScale()); }

btCollisionShape* SphereCollider::createShape(const glm::vec3& lossyScale) const {
    // The floor keeps a zero radius or scale from making an empty shape.
    return new btSphereShape(std::max(_radius * maxAbs(lossyScale), 1e-4f));
}

float SphereCollider::innerRadius(const glm::vec3& lossyScale) const { return _radius * maxAbs(lossyScale); }

}  // namespace engine::physics
