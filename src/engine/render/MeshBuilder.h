#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace engine::render {

// Builds procedural meshes. Every shape is added through the current placement and colour, so many
// shapes of different colours can be merged into one mesh (one draw for a whole static set).
//
// Shapes are centred on the placement's origin unless said otherwise; "up" is +y. Triangles are
// wound to face along their normals (see Mesh), whatever the placement does.
class MeshBuilder {
public:
    MeshBuilder& SetColor(const glm::vec4& color);
    MeshBuilder& SetColor(const glm::vec3& color) { return SetColor(glm::vec4(color, 1.0f)); }
    // Placement of the following shapes: translation, rotation, scale.
    MeshBuilder& SetPlacement(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                              const glm::vec3& scale = glm::vec3(1.0f));
    MeshBuilder& SetMatrix(const glm::mat4& m);
    MeshBuilder& ResetPlacement() { return SetMatrix(glm::mat4(1.0f)); }
    // Texture coordinates of the following shapes land in this part of the texture (u0, v0, u1, v1):
    // one texture can then serve many shapes of a merged mesh (a sign here, a plain patch there).
    MeshBuilder& SetUvRect(const glm::vec4& rect) {
        _uvRect = rect;
        return *this;
    }
    const glm::mat4& Matrix() const { return _matrix; }

    void AddBox(const glm::vec3& size);
    // Faces of a box, for boxes some of whose sides are never seen (against a wall, on the floor).
    enum BoxFace : unsigned { PosX = 1, NegX = 2, PosY = 4, NegY = 8, PosZ = 16, NegZ = 32, AllFaces = 63 };
    void AddBox(const glm::vec3& size, unsigned faces);
    // A box with bevelled vertical edges reads softer in low poly.
    void AddRoundedBox(const glm::vec3& size, float bevel);
    void AddSphere(float radius, int segments = 16, int rings = 10);
    // Along y; `height` is the total height including both caps.
    void AddCapsule(float radius, float height, int segments = 14, int capRings = 4);
    // Along y, centred; different radii give a truncated cone.
    void AddCylinder(float bottomRadius, float topRadius, float height, int segments = 16, bool caps = true);
    // Base on y = 0, tip at y = height.
    void AddCone(float radius, float height, int segments = 16);
    // Facing +y in the xz plane.
    void AddDisc(float radius, int segments = 24);
    void AddRing(float innerRadius, float outerRadius, int segments = 32);
    // Facing +y in the xz plane, uv 0..1 over the whole plane.
    void AddPlane(const glm::vec2& size, const glm::ivec2& divisions = {1, 1});
    // Tube of `tubeRadius` around a circle of `radius` in the xz plane.
    void AddTorus(float radius, float tubeRadius, int segments = 24, int sides = 8);
    // A simple polygon in the xy plane (either winding), extruded along z from -depth/2 to +depth/2.
    void AddExtrusion(const std::vector<glm::vec2>& outline, float depth);
    // One quad; corners in order around it; the normal is computed from them.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // A raw triangle: positions/normals are placed; the vertex colours are multiplied by the current one.
    void AddTriangle(Vertex a, Vertex b, Vertex c);

    bool Empty() const { return _mesh.indices.empty(); }
    // Hands out the mesh and starts over (placement and colour are kept).
    MeshPtr Build(std::string name);

private:
    std::uint32_t addVertex(const glm::vec3& localPos, const glm::vec3& localNormal, const glm::vec2& uv);
    void addFace(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void addGrid(const std::vector<glm::vec3>& pos, const std::vector<glm::vec3>& nrm,
                 const std::vector<glm::vec2>& uv, int columns, int rows);

    Mesh _mesh;
    glm::vec4 _color{1.0f};
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::mat4 _matrix{1.0f};
    glm::mat3 _normalMatrix{1.0f};
};

// Triangulates a simple polygon (ear clipping); returns index triples into `outline`.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& outline);

// Shared unit shapes for instancing: one mesh each, built on first use.
namespace primitives {
MeshPtr Cube();         // 1 x 1 x 1
MeshPtr Sphere();       // radius 0.5
MeshPtr SmallSphere();  // radius 0.5, few faces: eyes, hands, studs
MeshPtr Capsule();      // radius 0.5, height 2, along y
MeshPtr Cylinder();     // radius 0.5, height 1, along y
MeshPtr Cone();         // radius 0.5, height 1, base at y = 0
MeshPtr Disc();         // radius 0.5, facing +y
MeshPtr Quad();         // 1 x 1 in xz, facing +y
// The same unit shape with fewer faces for a lower detail (0 low, 1 medium, 2 high), for the round
// ones (Sphere, SmallSphere, Capsule, Cylinder); any other mesh comes back as it is. Above detail 0
// the shadow pass draws the detail-0 shape in its place; far from the camera (Mesh::farMesh) a
// shape with fewer faces still is drawn and casts.
MeshPtr AtDetail(const MeshPtr& shape, int detail);
}  // namespace primitives

}  // namespace engine::render
