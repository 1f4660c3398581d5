#pragma once

// A ball-and-socket joint with a twist limit and two swing limits (an elliptical cone), for
// ragdoll limbs. It sits on a limb that has a RigidBody and ties it to `connectedBody` (or to
// its current place in the world when that is null).
//
//   auto* j = forearm.AddComponent<CharacterJoint>(CharacterJoint::Settings{
//       .connectedBody = upperArmBody, .anchor = {0, 0.25f, 0}, .swing1Limit = 60});
//
// `anchor` is in the limb's local space; `axis` is the twist axis and `swingAxis` the axis that
// swing1 turns about, both local to the limb. The pose the two bodies have when the joint first
// connects is its rest pose. Limits are in degrees, 0 to 170. While both bodies are kinematic (an
// animated ragdoll) the joint is switched off inside the solver; it takes over as soon as one of
// them turns dynamic. Joined bodies do not collide with each other unless `enableCollision`.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics {

namespace detail {
struct JointRec;
class WorldState;
}  // namespace detail

class CharacterJoint : public core::Component {
public:
    struct Settings {
        RigidBody* connectedBody = nullptr;
        glm::vec3 anchor{0.0f};
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
        float twistLimit = 20.0f;      // degrees either way about `axis`
        float swing1Limit = 45.0f;     // degrees about `swingAxis`
        float swing2Limit = 45.0f;     // degrees about axis x swingAxis
        bool enableCollision = false;  // contacts between the two joined bodies
        // Solver passes over this joint per step; 0: the world's (10). A limp limb chain looks
        // the same with fewer, and many ragdolls down at once cost less.
        int solverIterations = 0;
    };
    CharacterJoint() : CharacterJoint(Settings{}) {}
    explicit CharacterJoint(const Settings& settings);
    ~CharacterJoint() override;

    RigidBody* ConnectedBody() const { return _connected.Get(); }
    void SetConnectedBody(RigidBody* body);
    const Settings& GetSettings() const { return _settings; }
    void SetLimits(float twist, float swing1, float swing2);

    // True while the constraint is in the world (both bodies there).
    bool IsConnected() const { return _rec != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldState;
    void reconnect();

    Settings _settings;
    core::Ref<RigidBody> _connected;
    PhysicsWorld* _world = nullptr;
    detail::JointRec* _rec = nullptr;
    // Joint frames in each object's own (unscaled) space, fixed when the joint first connects.
    bool _framesSet = false;
    glm::vec3 _framePosA{0.0f}, _framePosB{0.0f};
    glm::quat _frameRotA{1, 0, 0, 0}, _frameRotB{1, 0, 0, 0};
};

}  // namespace engine::physics
