#pragma once

// Box collider: full edge lengths along the object's local axes, scaled by the object's lossy scale.
//
//   obj.AddComponent<BoxCollider>(BoxCollider::Settings{.size = {60, 1, 100}});

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
public:
    struct Settings {
        glm::vec3 size{1.0f};
        glm::vec3 center{0.0f};
        bool isTrigger = false;
        PhysicsMaterial material{};
    };
    BoxCollider() : BoxCollider(Settings{}) {}
    explicit BoxCollider(const Settings& settings);

    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

private:
    btCollisionShape* createShape(const glm::vec3& lossyScale) const override;
    float innerRadius(const glm::vec3& lossyScale) const override;

    glm::vec3 _size;
};

}  // namespace engine::physics
