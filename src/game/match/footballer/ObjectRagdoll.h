#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace game::match {

// Switches a footballer's jointed limbs between animation-driven (kinematic) and physics-driven
// (dynamic). The limbs are the bodies of the objects that carry a character joint and the bodies
// those joints tie to; they are collected once. A limp ragdoll stays limp until it is asked to stand (asking
// it to go limp again changes nothing); standing, its limbs follow the animation again. Once a limp ragdoll
// has come to rest (or after kMaxFallSeconds) its limbs are held where they lie, out of the simulation: they
// meet only the ground and walls, so lying still they have nothing left to do.
class ObjectRagdoll : public engine::core::Component {
public:
    explicit ObjectRagdoll(bool isRagdollActive = false) : _isRagdollActive(isRagdollActive) {}

    // Collects the limbs (first call only), then makes them dynamic (true) or kinematic (false).
    void Activate(bool active);

    static constexpr float kMaxFallSeconds = 1.2f;
    static constexpr float kRestSpeed = 0.2f;      // metres per second, every limb
    static constexpr float kRestTurnSpeed = 1.5f;  // radians per second, every limb
    static constexpr float kRestSeconds = 0.2f;    // that still, for that long

    void FixedUpdate() override;

    bool IsRagdollActive() const { return _isRagdollActive; }
    // Limp, and its limbs held where they came to rest.
    bool IsResting() const { return _resting; }
    bool IsSet() const { return _isSet; }
    const std::vector<engine::core::Ref<engine::physics::RigidBody>>& JointRigidbodies() const {
        return _jointRigidbodies;
    }

private:
    void setRigidbodies();
    void enableJointColliders(bool active);
    void activateRagdoll(bool isActive);

    bool _isRagdollActive;
    bool _resting = false;
    float _limpFor = 0.0f;
    float _stillFor = 0.0f;
    std::vector<engine::core::Ref<engine::physics::RigidBody>> _jointRigidbodies;
    bool _isSet = false;
};

}  // namespace game::match
