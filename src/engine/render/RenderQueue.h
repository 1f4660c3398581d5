#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshRenderer;

// Per-instance data as the shaders read it: the world matrix by columns, then the tint.
struct InstanceData {
    glm::vec4 column[4];
    glm::vec4 color;
};

// One instanced draw: `count` instances of `mesh` with `material`, starting at `first`.
struct DrawBatch {
    MeshPtr mesh;
    MaterialPtr material;  // null in the shadow list
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    bool cullBackFaces = true;  // shadow list: false for double-sided casters
};

// The six planes of a view-projection's frustum, for sphere tests.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const glm::vec3& centre, float radius) const;
};

// Sorts one frame's renderers into instanced batches: opaque ones grouped by material and mesh,
// transparent ones back to front (consecutive equals merged, additive last), shadow casters by mesh
// (a mesh's coarser shadow stand-in where it has one). Given the light's view-projection, casters
// outside it are left out. Plain CPU work, so it is tested without a GL context.
class RenderQueue {
public:
    void Build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
               const glm::vec3& cameraPosition, bool withShadows,
               const glm::mat4* lightViewProjection = nullptr);

    std::vector<InstanceData> instances;  // opaque batches first, then transparent
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<InstanceData> shadowInstances;
    std::vector<DrawBatch> shadow;
    int culled = 0;
    int shadowCulled = 0;

private:
    struct Item {
        const MeshRenderer* renderer;
        const glm::mat4* world;
        const MeshPtr* mesh;  // what is drawn: the renderer's mesh or its shadow stand-in
        std::uint64_t key;
        float depth;
    };
    std::vector<Item> _casters;
    std::vector<Item> _visible;
};

}  // namespace engine::render
