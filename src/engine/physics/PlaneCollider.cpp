#include "engine/physics/PlaneCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine::physics {

PlaneCollider::PlaneCollider(const Settings& s) : Collider(s.center, false, s.material) {}

btCollisionShape* PlaneCollider::createShape(const glm::vec3& /*lossyScale*/) const {
    return new btStaticPlaneShape(btVector3(0, 1, 0), 0);
}

// Only bodies size their swept tests by it, and no body carries a plane.
float PlaneCollider::innerRadius(const glm::vec3& /*lossyScale*/) const { return 0.0f; }

}  // namespace engine::physics
