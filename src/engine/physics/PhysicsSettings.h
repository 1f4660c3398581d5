#pragma once

// Engine-wide physics settings: the layer collision matrix, the gravity new worlds start with, and
// the components of surviving objects that wait for the next scene's world.
//
//   auto& settings = engine.Service<PhysicsSettings>();
//   settings.Matrix().IgnoreLayerCollision(crateLayer, pickupLayer);

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine::physics {

class PhysicsWorld;
namespace detail {
class WorldState;
}

class PhysicsSettings : public core::Service {
public:
    // The matrix starts from the game's registered layer table.
    explicit PhysicsSettings(core::Engine& engine);

    LayerCollisionMatrix& Matrix() { return _matrix; }
    const LayerCollisionMatrix& Matrix() const { return _matrix; }

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // A cloth that has come to rest with none of its spheres near is not simulated until one comes
    // near or it is moved (a goal net waits for the ball). Off: every cloth is stepped every step.
    bool clothSleeps = true;

    // Makes sure survivors waiting for a world get one, even in a scene without physics of its own.
    void Step(float dt) override;

private:
    friend class PhysicsWorld;
    friend class detail::WorldState;
    friend class Collider;
    friend class RigidBody;
    friend class CharacterJoint;
    friend class ClothNet;
    void wait(core::Component& c) { _waiting.emplace_back(&c); }
    void stopWaiting(core::Component& c);
    std::vector<core::Ref<core::Component>> takeWaiting();

    core::Engine& _engine;
    LayerCollisionMatrix _matrix;
    std::vector<core::Ref<core::Component>> _waiting;
};

}  // namespace engine::physics
