/*
 * Forwards static calls to whichever engine is current at the time of the call. Queries go to the
 * active scene's world, layer switches to the engine-wide settings. No world is kept here, so a
 * call after a scene load reaches the new scene's world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask mask, bool includeTriggers) {
    return PhysicsWorld::For(core::Engine::Get())
        .Raycast(origin, direction, maxDistance, mask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              bool includeTriggers) {
    return PhysicsWorld::For(core::Engine::Get()).OverlapSphere(center, radius, mask, includeTriggers);
}

// Written to the engine's matrix, not to a world, so it is not tied to the active scene.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    core::Engine::Get().Service<PhysicsSettings>().Matrix().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return core::Engine::Get().Service<PhysicsSettings>().Matrix().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine::physics
