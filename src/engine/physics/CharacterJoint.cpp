/*
 * Holds a joint's settings and tells the physics world's state when the joint is added, removed or
 * changed; the constraint itself is not built here. While _world is set, changes and removal go to
 * that world. Otherwise edits are only stored for later, and disabling tells PhysicsSettings to
 * stop waiting for the joint.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

CharacterJoint::CharacterJoint(const Settings& settings)
    : _settings(settings), _connected(settings.connectedBody) {}

CharacterJoint::~CharacterJoint() {
    if (_world) _world->state().RemoveJoint(*this);
}

void CharacterJoint::OnEnable() { PhysicsWorld::For(GetEngine()).state().AddJoint(*this); }

void CharacterJoint::OnDisable() {
    if (_world) {
        _world->state().RemoveJoint(*this);
    } else if (auto* settings = GetEngine().FindService<PhysicsSettings>()) {
        settings->stopWaiting(*this);
    }
}

void CharacterJoint::SetConnectedBody(RigidBody* body) {
    if (body == _connected.Get()) return;
    _connected = body;
    _settings.connectedBody = body;
    _framesSet = false;  // a new partner means a new rest pose
    reconnect();
}

// Leaves _framesSet alone, so the rest pose survives a change of limits.
void CharacterJoint::SetLimits(float twist, float swing1, float swing2) {
    _settings.twistLimit = twist;
    _settings.swing1Limit = swing1;
    _settings.swing2Limit = swing2;
    reconnect();
}

void CharacterJoint::reconnect() {
    if (_world) _world->state().JointChanged(*this);
}

}  // namespace engine::physics
