#pragma once

// Base of SphereCollider, BoxCollider and CapsuleCollider.
//
// A collider joins the physics world of the engine's active scene while it is enabled and its object
// is active (registration is completed at the next physics step or query). It moves with the nearest
// RigidBody on its object or an ancestor; with no body anywhere up the chain it is static and
// simply follows its transform. Triggers report overlaps (OnTriggerEnter/Exit) and push nothing.
//
//   auto* col = obj.AddComponent<SphereCollider>(SphereCollider::Settings{.radius = 0.5f});
//   col->Material().bounciness = 1.0f;   // this collider's own material
//   col->SetTrigger(true);               // rebuilds its Bullet object
//
// Contact events go to every component on the collider's object, and, when the collider is a child
// part of a body on an ancestor, to the components on the body's object as well. Collision::other
// is the other collider's own object (for compound parts too). Two static colliders never meet.
//
// A collider that leaves mid-contact (object deactivated or destroyed, collider disabled) sends its
// end events at that moment, to both sides; a destroyed object is still valid then (IsDestroyed()
// is already true) and is never named by any later event.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine::physics {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRec;
class WorldState;
}  // namespace detail

class Collider : public core::Component {
public:
    ~Collider() override;

    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);

    // This collider's own material; edits take effect at the next contact update.
    PhysicsMaterial& Material() { return _material; }
    const PhysicsMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial& material) { _material = material; }

    // The body this collider moves with; null while static or not yet in a world.
    RigidBody* AttachedRigidBody() const;
    // True once the collider is part of a Bullet world (after the step or query following OnEnable).
    bool IsInWorld() const { return _rec != nullptr; }
    PhysicsWorld* World() const { return _world; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider(const glm::vec3& center, bool isTrigger, const PhysicsMaterial& material);
    // Subclasses call this after changing their dimensions.
    void shapeChanged();

private:
    friend class detail::WorldState;
    // A new Bullet shape of this collider's size times the object's lossy scale.
    virtual btCollisionShape* createShape(const glm::vec3& lossyScale) const = 0;
    // Radius of the largest sphere inside the scaled shape (for continuous collision detection).
    virtual float innerRadius(const glm::vec3& lossyScale) const = 0;

    glm::vec3 _center;
    bool _isTrigger;
    PhysicsMaterial _material;
    PhysicsWorld* _world = nullptr;       // the world it belongs to (registered or waiting)
    detail::ColliderRec* _rec = nullptr;  // set while it is in that world's Bullet objects
};

}  // namespace engine::physics
