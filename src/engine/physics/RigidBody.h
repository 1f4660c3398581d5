#pragma once

// A rigid body moves its scene object and every collider on it or below it (down to the next body).
//
//   auto* rb = ball.AddComponent<RigidBody>(RigidBody::Settings{.mass = 1.0f, .continuousCollision = true});
//   rb->AddForce({0, 0, 10}, ForceMode::Impulse);  // impulse = change of momentum: dv = J / mass
//   rb->SetVelocity(rb->Velocity() * 2.0f);
//
// Dynamic bodies are moved by the solver and write their pose to the transform after every step;
// setting the transform yourself teleports them (their velocity is kept). Kinematic bodies follow
// their transform (parents, animation) and push dynamic bodies with the velocity of that motion;
// forces do nothing to them. Switching kinematic on/off keeps contacts going without extra events.
//
// Values set before the body is in a world are kept and applied when it joins.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine::physics {

class PhysicsWorld;
namespace detail {
struct Proxy;
class WorldState;
}  // namespace detail

// For AddTorque the same, turning: newton metres, angular momentum and radians per second, with
// the inertia tensor in place of the mass.
enum class ForceMode {
    Force,           // newtons, spread over the step (scaled by mass)
    Acceleration,    // ignores mass
    Impulse,         // change of momentum, applied at once
    VelocityChange,  // change of velocity, applied at once, ignores mass
};

// Freezes along world axes (values as in common engines, so they can be or-ed together).
enum RigidBodyConstraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody : public core::Component {
public:
    struct Settings {
        float mass = 1.0f;
        float linearDamping = 0.0f;
        float angularDamping = 0.05f;
        bool useGravity = true;
        bool isKinematic = false;
        bool continuousCollision = false;  // swept tests for fast bodies such as the ball
        std::uint32_t constraints = kConstraintsNone;
        // Off: while kinematic the body (with its trigger colliders) is left out of collision
        // altogether: it meets nothing, sends no contacts, queries do not find it, and its joints
        // hold only once both their bodies collide again. Made dynamic, it joins where its transform
        // is. For bones that an animation moves most of the time (a ragdoll's limbs).
        bool collideWhileKinematic = true;
        // Bodies (with their colliders) that share a nonzero group never meet: no contacts, no
        // events. For members of one side whose touching no rule reads.
        int pairGroup = 0;
    };
    RigidBody() : RigidBody(Settings{}) {}
    explicit RigidBody(const Settings& settings);
    ~RigidBody() override;

    float Mass() const { return _settings.mass; }
    void SetMass(float mass);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool UseGravity() const { return _settings.useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _settings.isKinematic; }
    void SetKinematic(bool isKinematic);
    int PairGroup() const { return _settings.pairGroup; }
    void SetPairGroup(int group);
    float LinearDamping() const { return _settings.linearDamping; }
    float AngularDamping() const { return _settings.angularDamping; }
    void SetDamping(float linear, float angular);
    bool ContinuousCollision() const { return _settings.continuousCollision; }
    void SetContinuousCollision(bool on);
    bool CollidesWhileKinematic() const { return _settings.collideWhileKinematic; }
    std::uint32_t Constraints() const { return _settings.constraints; }
    void SetConstraints(std::uint32_t constraints);
    void SetFreezeRotation(bool freeze);

    bool IsSleeping() const;
    void WakeUp();

    // Where physics has the object (equals the transform right after a step).
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    bool IsInWorld() const { return _proxy != nullptr; }
    // In the world and taking part in collision (false while kinematic without collideWhileKinematic).
    bool IsColliding() const;
    PhysicsWorld* World() const { return _world; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldState;
    btRigidBody* native() const;
    void applyPendingTo(btRigidBody& body);
    // Pending torques, once the body has its shape and pose (they need its inertia).
    void applyPendingTurnTo(btRigidBody& body);

    Settings _settings;
    // Kept while the body is outside a world.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    glm::vec3 _pendingAngularAcceleration{0.0f};
    glm::vec3 _pendingAngularImpulse{0.0f};

    PhysicsWorld* _world = nullptr;
    detail::Proxy* _proxy = nullptr;
};

}  // namespace engine::physics
