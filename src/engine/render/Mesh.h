#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{
        1.0f};  // multiplied with the material colour; lets merged static geometry keep its colours
};

// Triangles on the CPU side. Winding: seen from the side the normal points to, a triangle's corners
// run counter-clockwise in a right-handed frame (cross(b - a, c - a) points along the normal).
// The renderer uploads a mesh the first time it is drawn and keeps the buffers while the mesh lives.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string name;
    std::uint64_t id = NextId();  // stable key for the renderer's buffer cache and batching
                                  // (a copy keeps it; give a changed copy a fresh NextId())
    // Bump after changing vertices or indices of a live mesh (a cloth, say): the renderer re-uploads.
    std::uint32_t revision = 0;

    // A coarser stand-in drawn in the shadow pass instead (same shape, fewer faces); null: this one.
    std::shared_ptr<const Mesh> shadowMesh;
    // A coarser stand-in drawn (and casting) where the mesh covers little of the screen: farther from
    // the camera than `farRatio` times its world bounding radius. An empty one is not drawn there.
    // Null or a ratio of 0: this mesh at every distance.
    std::shared_ptr<const Mesh> farMesh;
    float farRatio = 0.0f;

    glm::vec3 boundsMin{0.0f};  // kept by RecalculateBounds (the builder calls it)
    glm::vec3 boundsMax{0.0f};

    void RecalculateBounds();
    std::size_t TriangleCount() const { return indices.size() / 3; }

    static std::uint64_t NextId();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine::render
