/*
 * Holds a body's settings and motion, and sends changes to Bullet when a native body exists or
 * stores them until one does. Outside a world, velocity changes add to the stored velocities,
 * while forces and the torques that need inertia gather in pending sums. applyPendingTo and
 * applyPendingTurnTo pass these on to the native body. Setters write _settings first and then tell
 * the world, so the new values are in place when it is called.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

namespace {
// True means the value was dropped and the caller must return. A single NaN or infinity in a
// velocity or force would spread into the body's pose.
bool rejectNonFinite(const glm::vec3& v, const RigidBody& rb, const char* what) {
    if (core::IsFinite(v)) return false;
    core::log::Error("Physics: ignored a non-finite {} on '{}'", what, rb.Object().Name());
    return true;
}

// The inertia tensor in world axes, built as Bullet builds its inverse: R * diag(I) * R^T.
btMatrix3x3 worldInertia(const btRigidBody& b) {
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    // With local inertia (1, 2, 3) and a quarter turn about z, the world tensor is diag(2, 1, 3):
    // the x and y entries change places.
    return r.scaled(b.getLocalInertia()) * r.transpose();
}
}  // namespace

RigidBody::RigidBody(const Settings& settings) : _settings(settings) {
    // The floor keeps the mass above zero, which Bullet takes to mean an immovable body and which
    // AddForce would divide by.
    _settings.mass = std::max(_settings.mass, 1e-4f);
}

RigidBody::~RigidBody() {
    if (_world) _world->state().RemoveBody(*this);
}

// Null without a proxy; callers use that to choose between Bullet's live values and the stored
// ones.
btRigidBody* RigidBody::native() const { return _proxy ? _proxy->rigid() : nullptr; }

// Only the force is cleared, because it is added and would count twice if applied again. The
// velocities are set, so repeating them does not add up.
void RigidBody::applyPendingTo(btRigidBody& body) {
    body.setLinearVelocity(ToBt(_velocity));
    body.setAngularVelocity(ToBt(_angularVelocity));
    body.applyCentralForce(ToBt(_pendingForce));
    _pendingForce = glm::vec3(0.0f);
}

void RigidBody::OnEnable() { PhysicsWorld::For(GetEngine()).state().AddBody(*this); }

void RigidBody::OnDisable() {
    if (_world) {
        // Without a world the body may still be queued for the next scene's one. It must leave
        // that queue, or a disabled body would be taken in.
        _world->state().RemoveBody(*this);
    } else if (auto* settings = GetEngine().FindService<PhysicsSettings>()) {
        settings->stopWaiting(*this);
    }
}

void RigidBody::SetMass(float mass) {
    // The first test refuses zero, negatives and NaN, the second infinity. A tiny mass such as
    // 1e-6 passes and is raised to 1e-4 below.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        core::log::Error("Physics: ignored mass {} on '{}'", mass, Object().Name());
        return;
    }
    _settings.mass = std::max(mass, 1e-4f);
    if (_world) _world->state().BodySettingsChanged(*this);
}

glm::vec3 RigidBody::Velocity() const {
    btRigidBody* b = native();
    return b ? ToGlm(b->getLinearVelocity()) : _velocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    if (rejectNonFinite(velocity, *this, "velocity")) return;
    if (btRigidBody* b = native()) {
        b->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so a new velocity needs a wake-up to show. A
        // kinematic body follows its transform instead.
        if (!_settings.isKinematic) b->activate(true);
    } else {
        _velocity = velocity;
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    btRigidBody* b = native();
    return b ? ToGlm(b->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    if (rejectNonFinite(velocity, *this, "angular velocity")) return;
    if (btRigidBody* b = native()) {
        b->setAngularVelocity(ToBt(velocity));
        if (!_settings.isKinematic) b->activate(true);
    } else {
        _angularVelocity = velocity;
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (rejectNonFinite(force, *this, "force")) return;
    if (_settings.isKinematic) return;  // kinematic bodies only follow their transform
    const float mass = _settings.mass;
    btRigidBody* b = native();
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Both modes end as a force: an acceleration of 3 on a mass of 2 becomes 6 newtons.
            const glm::vec3 f = mode == ForceMode::Force ? force : force * mass;
            if (b) {
                b->applyCentralForce(ToBt(f));
            } else {
                _pendingForce += f;
            }
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // Both modes end as a velocity change, which can be stored without a native body. An
            // impulse of 10 on a mass of 2 gives 5, and in a world it is multiplied back to 10 for
            // Bullet.
            const glm::vec3 dv = mode == ForceMode::Impulse ? force / mass : force;
            if (b) {
                // Bullet's impulse honours frozen axes the same way as its forces.
                b->applyCentralImpulse(ToBt(dv * mass));
            } else {
                _velocity += dv;
            }
            break;
        }
    }
    // Wakes the body, since a push on a sleeping one would not move it.
    if (b) b->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (rejectNonFinite(torque, *this, "torque")) return;
    if (_settings.isKinematic) return;
    btRigidBody* b = native();
    if (!b) {
        // The inertia comes from the colliders, known once the body is in a world: what needs it
        // waits until then (applyPendingTurnTo).
        switch (mode) {
            case ForceMode::Force:
                _pendingTorque += torque;
                break;
            case ForceMode::Acceleration:
                _pendingAngularAcceleration += torque;
                break;
            case ForceMode::Impulse:
                _pendingAngularImpulse += torque;
                break;
            // Needs no inertia, so it goes straight into the stored velocity and not into a
            // pending sum.
            case ForceMode::VelocityChange:
                _angularVelocity += torque;
                break;
        }
        return;
    }
    // As AddForce, with the inertia tensor in place of the mass.
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration; Bullet's inverse inertia later cancels
            // the factor.
            b->applyTorque(worldInertia(*b) * ToBt(torque));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(torque));
            break;
        // Bullet multiplies the impulse by the inverse inertia, so the inertia is multiplied in
        // first. For an inertia of 0.4 and a wanted change of 5, the impulse is 2, and 2 / 0.4
        // gives 5 again.
        case ForceMode::VelocityChange:
            // Through Bullet's impulse, which honours frozen axes as for forces.
            b->applyTorqueImpulse(worldInertia(*b) * ToBt(torque));
            break;
    }
    b->activate(true);
}

// Must run after applyPendingTo: the impulse below adds to the angular velocity, which that method
// overwrites.
void RigidBody::applyPendingTurnTo(btRigidBody& body) {
    const glm::vec3 none(0.0f);
    if (_pendingTorque == none && _pendingAngularAcceleration == none && _pendingAngularImpulse == none)
        return;
    // Bullet's world inertia is still that of the pose the body was made with; its first step turns
    // the body with it.
    body.updateInertiaTensor();
    // The sums are kept apart until here because only the acceleration has to be multiplied by the
    // inertia.
    body.applyTorque(ToBt(_pendingTorque) + worldInertia(body) * ToBt(_pendingAngularAcceleration));
    body.applyTorqueImpulse(ToBt(_pendingAngularImpulse));
    // Cleared so that joining another world does not apply the same turn again.
    _pendingTorque = none;
    _pendingAngularAcceleration = none;
    _pendingAngularImpulse = none;
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity == _settings.useGravity) return;
    _settings.useGravity = useGravity;
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetKinematic(bool isKinematic) {
    if (isKinematic == _settings.isKinematic) return;
    _settings.isKinematic = isKinematic;
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetPairGroup(int group) {
    if (group == _settings.pairGroup) return;
    _settings.pairGroup = group;
    // Back into the broadphase: its pairs are looked at again.
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetDamping(float linear, float angular) {
    // Out-of-range values are clamped, not refused: 1.5 becomes 1 and -0.2 becomes 0.
    _settings.linearDamping = std::clamp(linear, 0.0f, 1.0f);
    _settings.angularDamping = std::clamp(angular, 0.0f, 1.0f);
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetContinuousCollision(bool on) {
    if (on == _settings.continuousCollision) return;
    _settings.continuousCollision = on;
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetConstraints(std::uint32_t constraints) {
    if (constraints == _settings.constraints) return;
    _settings.constraints = constraints;
    if (_world) _world->state().BodySettingsChanged(*this);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    // Touches only the rotation bits, so frozen positions stay: kFreezePositionY (4) becomes 116
    // and goes back to 4. Unfreezing also clears a single rotation axis frozen through
    // SetConstraints.
    SetConstraints(freeze ? (_settings.constraints | kFreezeRotation)
                          : (_settings.constraints & ~kFreezeRotation));
}

bool RigidBody::IsSleeping() const {
    btRigidBody* b = native();
    // False outside a world, and also for a body that Bullet has only marked as ready to sleep.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (btRigidBody* b = native()) b->activate(true);
}

bool RigidBody::IsColliding() const { return _proxy && !_proxy->parked; }

glm::vec3 RigidBody::Position() const {
    if (!_proxy || _proxy->parked) return GetTransform().Position();
    const btTransform& w = _proxy->rigid()->getWorldTransform();
    // Bullet's origin lies away from the object's by offset, given in the body's own axes, so it
    // is rotated before it is subtracted. With offset (0, 1, 0) and Bullet's origin at (0, 5, 0),
    // an unturned object is at (0, 4, 0); after a quarter turn about z it is at (1, 5, 0).
    return ToGlm(w.getOrigin() - w.getBasis() * _proxy->offset);
}

// No offset is needed here, as it shifts the position only.
glm::quat RigidBody::Rotation() const {
    if (!_proxy || _proxy->parked) return GetTransform().Rotation();
    return ToGlm(_proxy->rigid()->getWorldTransform().getRotation());
}

}  // namespace engine::physics
