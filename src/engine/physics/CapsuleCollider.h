#pragma once

// Capsule collider. `height` is the full length including both caps (never less than 2 * radius)
// along the local axis `direction`; the radius scales with the larger of the other two scale axes.
//
//   obj.AddComponent<CapsuleCollider>(CapsuleCollider::Settings{.radius = 0.3f, .height = 1.8f});

#include "engine/physics/Collider.h"

namespace engine::physics {

enum class Axis : int { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    struct Settings {
        float radius = 0.5f;
        float height = 2.0f;
        Axis direction = Axis::Y;
        glm::vec3 center{0.0f};
        bool isTrigger = false;
        PhysicsMaterial material{};
    };
    CapsuleCollider() : CapsuleCollider(Settings{}) {}
    explicit CapsuleCollider(const Settings& settings);

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    Axis Direction() const { return _direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(Axis direction);

private:
    btCollisionShape* createShape(const glm::vec3& lossyScale) const override;
    float innerRadius(const glm::vec3& lossyScale) const override;
    // Scaled radius and full height.
    glm::vec2 scaledSize(const glm::vec3& lossyScale) const;

    float _radius;
    float _height;
    Axis _direction;
};

}  // namespace engine::physics
