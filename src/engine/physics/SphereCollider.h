#pragma once

// Sphere collider. The radius scales with the largest component of the object's lossy scale.
//
//   obj.AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f, .isTrigger = true});

#include "engine/physics/Collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
public:
    struct Settings {
        float radius = 0.5f;
        glm::vec3 center{0.0f};
        bool isTrigger = false;
        PhysicsMaterial material{};
    };
    SphereCollider() : SphereCollider(Settings{}) {}
    explicit SphereCollider(const Settings& settings);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Radius in world units, with the object's scale applied.
    float WorldRadius() const;

private:
    btCollisionShape* createShape(const glm::vec3& lossyScale) const override;
    float innerRadius(const glm::vec3& lossyScale) const override;

    float _radius;
};

}  // namespace engine::physics
