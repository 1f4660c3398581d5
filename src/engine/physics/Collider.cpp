#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

Collider::Collider(const glm::vec3& center, bool isTrigger, const PhysicsMaterial& material)
    : _center(center), _isTrigger(isTrigger), _material(material) {}

Collider::~Collider() {
    // Normally OnDisable has taken it out already; this only guards odd teardown orders.
    if (_world) _world->state().RemoveCollider(*this, false);
}

void Collider::OnEnable() { PhysicsWorld::For(GetEngine()).state().AddCollider(*this); }

void Collider::OnDisable() {
    if (_world) {
        _world->state().RemoveCollider(*this);
    } else if (auto* settings = GetEngine().FindService<PhysicsSettings>()) {
        settings->stopWaiting(*this);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == _center) return;
    _center = center;
    shapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger) return;
    _isTrigger = isTrigger;
    // A trigger is a different kind of Bullet object: leave and join again (contacts end and begin).
    if (_world) {
        PhysicsWorld* world = _world;
        world->state().RemoveCollider(*this);
        if (IsActiveAndEnabled() && !_world) world->state().AddCollider(*this);
    }
}

void Collider::shapeChanged() {
    if (_world) _world->state().ColliderShapeChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const { return _rec ? _rec->body : nullptr; }

}  // namespace engine::physics
