/*
 * Builds a Bullet capsule from a radius, a full height and an axis. The setters only turn
 * negatives into 0; the rule that the height covers both caps is applied in scaledSize. Both
 * createShape and innerRadius go through it, so they agree on the radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

CapsuleCollider::CapsuleCollider(const Settings& s)
    : Collider(s.center, s.isTrigger, s.material),
      _radius(std::max(s.radius, 0.0f)),
      _height(std::max(s.height, 0.0f)),
      _direction(s.direction) {}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == _radius) return;
    _radius = radius;
    shapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == _height) return;
    _height = height;
    shapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    if (direction == _direction) return;
    _direction = direction;
    shapeChanged();
}

glm::vec2 CapsuleCollider::scaledSize(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    const int axis = static_cast<int>(_direction);
    const float along = s[axis];
    // The modulo picks the two remaining axes: for Y (1) they are 2 and 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(_radius * across, 1e-4f);
    // Radius 0.5 and height 2 along Y under scale (1, 2, 3) give r = 1.5 and height max(4, 3) = 4,
    // which leaves createShape a straight part of 1.
    return {r, std::max(_height * along, 2.0f * r)};
}

btCollisionShape* CapsuleCollider::createShape(const glm::vec3& lossyScale) const {
    const glm::vec2 rh = scaledSize(lossyScale);
    // Bullet's height is the straight part between the two cap centres.
    const btScalar straight = rh.y - 2.0f * rh.x;
    switch (_direction) {
        case Axis::X:
            return new btCapsuleShapeX(rh.x, straight);
        case Axis::Z:
            return new btCapsuleShapeZ(rh.x, straight);
        case Axis::Y:
            break;
    }
    return new btCapsuleShape(rh.x, straight);
}

float CapsuleCollider::innerRadius(const glm::vec3& lossyScale) const { return scaledSize(lossyScale).x; }

}  // namespace engine::physics
