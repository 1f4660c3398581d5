#pragma once

// An endless flat floor through the object's position, facing the object's up (+y). For static
// ground only: it never moves with a body. Bodies resting on it cost far less than on a big box,
// because a plane needs no general convex test against each shape on it.
//
//   ground.AddComponent<PlaneCollider>();

#include "engine/physics/Collider.h"

namespace engine::physics {

class PlaneCollider : public Collider {
public:
    struct Settings {
        glm::vec3 center{0.0f};
        PhysicsMaterial material{};
    };
    PlaneCollider() : PlaneCollider(Settings{}) {}
    explicit PlaneCollider(const Settings& settings);

private:
    btCollisionShape* createShape(const glm::vec3& lossyScale) const override;
    float innerRadius(const glm::vec3& lossyScale) const override;
};

}  // namespace engine::physics
