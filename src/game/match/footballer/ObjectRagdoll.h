#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace game::match {

// Switches a footballer's jointed limbs between animation-driven (kinematic) and physics-driven
// (dynamic). The limbs are the bodies of the objects that carry a character joint; they are
// collected once. A limp ragdoll stays limp until it is asked to stand (asking it to go limp again
// changes nothing); standing, its limbs follow the animation again.
class ObjectRagdoll : public engine::core::Component {
public:
    explicit ObjectRagdoll(bool isRagdollActive = false) : _isRagdollActive(isRagdollActive) {}

    // Collects the limbs (first call only), then makes them dynamic (true) or kinematic (false).
    void Activate(bool active);

    bool IsRagdollActive() const { return _isRagdollActive; }
    bool IsSet() const { return _isSet; }
    const std::vector<engine::core::Ref<engine::physics::RigidBody>>& JointRigidbodies() const {
        return _jointRigidbodies;
    }

private:
    void setRigidbodies();
    void enableJointColliders(bool active);
    void activateRagdoll(bool isActive);

    bool _isRagdollActive;
    std::vector<engine::core::Ref<engine::physics::RigidBody>> _jointRigidbodies;
    bool _isSet = false;
};

}  // namespace game::match
