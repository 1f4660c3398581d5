#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine::core {

class SceneObject;
class Component;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing from the other collider towards this one
    float separation = 0.0f;
};

// What a contact hook receives: the other side of the contact. The collider pointers are the
// physics layer's components; core only passes them along.
struct Collision {
    SceneObject* other = nullptr;        // the other collider's scene object
    Component* otherCollider = nullptr;  // the other collider component
    Component* thisCollider = nullptr;   // this side's collider component
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;  // empty for trigger contacts and for end events
};

}  // namespace engine::core
