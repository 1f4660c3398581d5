/*
 * Turns a box's edge lengths into a Bullet shape under the object's scale. Sizes are clamped to
 * zero or more on the way in, and a real change goes through shapeChanged(), which does nothing
 * until the collider belongs to a world.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

BoxCollider::BoxCollider(const Settings& s)
    : Collider(s.center, s.isTrigger, s.material), _size(glm::max(s.size, glm::vec3(0.0f))) {}

void BoxCollider::SetSize(const glm::vec3& size) {
    const glm::vec3 clamped = glm::max(size, glm::vec3(0.0f));
    if (clamped == _size) return;
    _size = clamped;
    shapeChanged();
}

btCollisionShape* BoxCollider::createShape(const glm::vec3& lossyScale) const {
    // Size 2 at scale -3 gives a half extent of 3; a zero edge becomes 0.0001.
    const glm::vec3 half = glm::max(0.5f * _size * glm::abs(lossyScale), glm::vec3(1e-4f));
    auto* box = new btBoxShape(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; thin boxes need a thinner margin to keep their size.
    const float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.5f)));
    return box;
}

float BoxCollider::innerRadius(const glm::vec3& lossyScale) const {
    // No floor here, unlike createShape, so a flat box returns 0.
    const glm::vec3 half = 0.5f * _size * glm::abs(lossyScale);
    return std::min({half.x, half.y, half.z});
}

}  // namespace engine::physics
