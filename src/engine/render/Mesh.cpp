/*
 * Gives meshes unique ids from an atomic counter and fits their axis-aligned bounds.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

namespace engine::render {

std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Inverted extremes, so the first vertex replaces both; lowest() because min() is the smallest
    // positive float.
    boundsMin = glm::vec3(std::numeric_limits<float>::max());
    boundsMax = glm::vec3(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

}  // namespace engine::render
