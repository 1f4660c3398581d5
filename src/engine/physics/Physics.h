#pragma once

// Static short-cuts on the current engine's active world and settings, for game code.
//
//   if (auto hit = Physics::Raycast(ray.origin, ray.direction, 200.0f, Layers::MaskOf(groundLayer)))
//       target = hit->point;
//   auto stands = Physics::OverlapSphere(p, 2.0f, Layers::MaskOf(standLayer));
//   Physics::IgnoreLayerCollision(ballLayer, limbLayer);

#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine::physics {

class Collider;

struct Physics {
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             LayerMask mask = kAllLayers, bool includeTriggers = true);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = kAllLayers, bool includeTriggers = true);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine::physics
