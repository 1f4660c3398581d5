#pragma once

// The match scene built from engine scene objects and physics components.

#include <memory>
#include <vector>

#include "MatchScene.h"
#include "engine/core/Engine.h"

namespace engine::physics {
class PhysicsWorld;
class RigidBody;
}  // namespace engine::physics

namespace bench_physics {

class EngineMatch {
public:
    // `savings`: the engine's ways to step less as the game uses them (idle nets sleep, animated
    // limbs out of collision); off, it steps like the bare world.
    EngineMatch(const MatchScene& scene, bool savings);
    ~EngineMatch();

    // Applies this step's motion to the transforms, then steps the physics world.
    void Step(MatchScene& motion, int step);

    double physicsSeconds = 0.0;  // time inside PhysicsWorld::FixedStep
    long long events = 0;         // contact events the relays received
    long long pairSteps = 0;      // touching pairs summed over steps
    int Bodies() const;
    int Colliders() const;
    int Joints() const;

private:
    std::unique_ptr<engine::core::Engine> _engine;
    std::vector<engine::core::SceneObject*> _objects;  // per node
    engine::physics::PhysicsWorld* _world = nullptr;
    engine::physics::RigidBody* _ball = nullptr;
    std::vector<engine::physics::RigidBody*> _bodies;  // per scene body (null: static)
};

}  // namespace bench_physics
