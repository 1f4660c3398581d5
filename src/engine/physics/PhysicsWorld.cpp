/*
 * Joins a scene to its simulation: the world is a service of the scene, and steps, queries,
 * gravity and counters pass straight to the WorldState it owns. Asking through For makes the
 * world, while Find only looks for one.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

PhysicsWorld::PhysicsWorld(core::Scene& scene)
    : Service(core::FramePhase::FixedSimulation),
      _scene(scene),
      _state(std::make_unique<detail::WorldState>(*this, scene)) {
    // Done in the body, once _state exists, since the waiting components need a state to join.
    _state->AdoptWaiting(scene.GetEngine().Service<PhysicsSettings>());
}

// Defined here because the unique_ptr must see the whole WorldState to delete it; the header only
// declares that class.
PhysicsWorld::~PhysicsWorld() = default;

// PhysicsSettings::Step calls this just for its side effect of making the world.
PhysicsWorld& PhysicsWorld::For(core::Engine& engine) { return engine.ActiveScene().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find(core::Engine& engine) {
    return engine.ActiveScene().FindService<PhysicsWorld>();
}

void PhysicsWorld::Step(float dt) { _state->Step(dt); }

glm::vec3 PhysicsWorld::Gravity() const { return _state->Gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) { _state->SetGravity(gravity); }

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask, bool includeTriggers) {
    return _state->Raycast(origin, direction, maxDistance, mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    return _state->OverlapSphere(center, radius, mask, includeTriggers);
}

int PhysicsWorld::ColliderCount() const { return _state->ColliderCount(); }
int PhysicsWorld::BodyCount() const { return _state->BodyCount(); }
int PhysicsWorld::JointCount() const { return _state->JointCount(); }
int PhysicsWorld::TouchingPairCount() const { return _state->TouchingPairCount(); }

}  // namespace engine::physics
