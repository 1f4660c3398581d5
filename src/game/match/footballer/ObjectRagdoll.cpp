#include "game/match/footballer/ObjectRagdoll.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterJoint.h"
#include "game/foundation/SceneObjectExtensions.h"

namespace game::match {

using engine::core::SceneObject;
using engine::physics::CharacterJoint;
using engine::physics::RigidBody;
using foundation::SceneObjectExtensions;

void ObjectRagdoll::Activate(bool active) {
    setRigidbodies();
    activateRagdoll(active);
}

void ObjectRagdoll::setRigidbodies() {
    if (_isSet) return;
    _isSet = true;
    // The object first, then its descendants depth first, switched-off ones included.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&Object()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& children = o->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Object());
    }
    // A limb's joint ties it to another limb: that one is a limb too, joint or not (the root of the
    // chain needs none of its own).
    std::vector<const RigidBody*> tiedTo;
    for (SceneObject* o : order) {
        if (const auto* joint = o->GetComponent<CharacterJoint>()) tiedTo.push_back(joint->ConnectedBody());
    }
    for (SceneObject* o : order) {
        RigidBody* body = o->GetComponent<RigidBody>();
        if (!body) continue;
        const bool jointed = SceneObjectExtensions::HasComponent<CharacterJoint>(*o);
        if (jointed || std::find(tiedTo.begin(), tiedTo.end(), body) != tiedTo.end())
            _jointRigidbodies.emplace_back(body);
    }
}

void ObjectRagdoll::enableJointColliders(bool active) {
    for (const auto& ref : _jointRigidbodies) {
        RigidBody* body = ref.Get();
        if (!body) continue;
        // Whatever the limb was doing, it starts still.
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetUseGravity(true);
        body->SetKinematic(!active);
    }
}

void ObjectRagdoll::FixedUpdate() {
    if (!_isRagdollActive || _resting) return;
    const float dt = Time().fixedDeltaTime;
    _limpFor += dt;
    bool still = true;
    for (const auto& ref : _jointRigidbodies) {
        const RigidBody* body = ref.Get();
        if (body && (glm::length(body->Velocity()) > kRestSpeed ||
                     glm::length(body->AngularVelocity()) > kRestTurnSpeed)) {
            still = false;
            break;
        }
    }
    _stillFor = still ? _stillFor + dt : 0.0f;
    if (_stillFor < kRestSeconds && _limpFor < kMaxFallSeconds) return;
    _resting = true;
    for (const auto& ref : _jointRigidbodies) {
        if (RigidBody* body = ref.Get()) body->SetKinematic(true);
    }
}

void ObjectRagdoll::activateRagdoll(bool isActive) {
    if (_isRagdollActive && isActive) return;
    _resting = false;
    _limpFor = _stillFor = 0.0f;
    // Getting up hands the limbs back to the animation. Left dynamic they would be posed by the
    // animator and pushed about by the solver every step, and never leave collision again.
    enableJointColliders(isActive);
    _isRagdollActive = isActive;
}

}  // namespace game::match
