#pragma once

#include <glm/glm.hpp>

namespace engine::core {
class SceneObject;
}

namespace engine::physics {

class Collider;
class RigidBody;

// What a ray cast found.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal at the hit, facing the ray's origin
    float distance = 0.0f;   // from the ray's origin
    Collider* collider = nullptr;
    core::SceneObject* object = nullptr;  // the collider's scene object
    RigidBody* rigidBody = nullptr;       // the body the collider moves with, or null
};

}  // namespace engine::physics
