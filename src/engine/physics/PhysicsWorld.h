#pragma once

// One Bullet dynamics world per loaded scene, stepped on every fixed step (gravity 9.81 down y).
//
//   PhysicsWorld& world = PhysicsWorld::For(engine);    // the active scene's world, made on demand
//   if (auto hit = world.Raycast(origin, dir, 200.0f, Layers::MaskOf(wallLayer))) ...
//   for (Collider* c : world.OverlapSphere(p, 2.0f, mask)) ...
//
// Every collider, body, joint and cloth joins the world of the scene that is active when it is
// enabled, wherever its object lives - objects kept across scene loads (the scene of survivors)
// included. When a scene goes away its world hands the survivors' components back to the engine's
// PhysicsSettings, and the next scene's world takes them in as soon as it exists (at the latest at
// the next fixed step after the load). Contacts between two survivors restart in the new world
// without an end event from the old one.
//
// Each step: pending registrations are completed; kinematic bodies and moved static colliders take
// their transforms; Bullet steps once; dynamic bodies write their poses back (a non-finite pose or
// velocity is put back to its last good pose at rest, with an error in the log); then contact
// begin/end events go out, from the diff of this step's touching pairs against the last step's.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine::core {
class Engine;
}

namespace engine::physics {

class Collider;
namespace detail {
class WorldState;
}

class PhysicsWorld : public core::Service {
public:
    explicit PhysicsWorld(core::Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& For(core::Engine& engine);
    static PhysicsWorld* Find(core::Engine& engine);  // null while the active scene has none

    void Step(float dt) override;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Nearest hit along the ray within maxDistance on the layers of `mask`.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers, bool includeTriggers = true);
    // Colliders on the layers of `mask` that touch the sphere, each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = kAllLayers,
                                         bool includeTriggers = true);

    core::Scene& GetScene() const { return _scene; }

    // Counters for tests and tools.
    int ColliderCount() const;
    int BodyCount() const;
    int JointCount() const;
    int TouchingPairCount() const;

    // Colliders closer than this count as touching.
    static constexpr float kTouchDistance = 0.01f;

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterJoint;
    friend class ClothNet;
    detail::WorldState& state() { return *_state; }

    core::Scene& _scene;
    std::unique_ptr<detail::WorldState> _state;
};

}  // namespace engine::physics
