/*
 * Builds meshes and checks their geometry as plain data, with no renderer: winding against
 * normals, normals against the centre, bounds against the size asked for, vertex colours, and the
 * area of triangulated outlines. A table of shapes runs through two shared checks, and the
 * placement test uses the same two on turned and mirrored shapes. Build hands out the mesh
 * gathered so far and leaves the builder empty, so one builder can make several meshes in turn.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"

namespace {

using engine::render::Mesh;
using engine::render::MeshBuilder;

// Every triangle must face along its vertices' normals: the renderer culls by winding, so a
// flipped triangle is a hole on screen.
void expectWoundAlongNormals(const Mesh& m, const std::string& what) {
    // Whole triangles only, since the loop reads three indices at a time. A failed ASSERT leaves
    // just this function; the calling test goes on.
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int flipped = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area.
        const glm::vec3 g = glm::cross(b.position - a.position, c.position - a.position);
        // Only the sign matters, so the three normals are summed without averaging. A triangle
        // with no area gives exactly 0 and counts as flipped too.
        if (glm::dot(g, a.normal + b.normal + c.normal) <= 0.0f) ++flipped;
    }
    EXPECT_EQ(flipped, 0) << what;
    for (auto idx : m.indices) ASSERT_LT(idx, m.vertices.size()) << what;
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
}

// Closed convex shapes: normals point away from the centre.
void expectNormalsOutward(const Mesh& m, const glm::vec3& centre, const std::string& what) {
    int inward = 0;
    for (const auto& v : m.vertices) {
        // The small allowance lets a normal at right angles to the line from the centre pass
        // despite rounding.
        if (glm::dot(v.normal, v.position - centre) < -1e-4f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
}

// Sizes are given as the expected corners of the bounds. The convex flag turns on the outward
// check, which holds only for shapes that bulge away from the origin: on the torus, the inner
// point (0.75, 0, 0) has the normal (-1, 0, 0), which rightly points at the centre.
struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    glm::vec3 boundsMin, boundsMax;
    bool convex;
};

TEST(MeshBuilder, ShapesAreWoundOutwardAndSizedAsAsked) {
    const ShapeCase cases[] = {
        {"box",
         [](MeshBuilder& b) {
             // Full side lengths, centred on the origin: 2, 4 and 6 give bounds of 1, 2 and 3
             // either way.
             b.AddBox({2, 4, 6});
         },
         {-1, -2, -3},
         {1, 2, 3},
         true},
        {"rounded box",
         [](MeshBuilder& b) {
             // The rounding is cut out of the box rather than added to it, so the bounds stay
             // those of a sharp box.
             b.AddRoundedBox({2, 1, 2}, 0.3f);
         },
         {-1, -0.5f, -1},
         {1, 0.5f, 1},
         true},
        {"sphere", [](MeshBuilder& b) { b.AddSphere(0.5f, 12, 8); }, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        // Capsule: total height includes both caps.
        {"capsule",
         [](MeshBuilder& b) { b.AddCapsule(0.5f, 3.0f); },
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f},
         true},
        {"cylinder", [](MeshBuilder& b) { b.AddCylinder(1, 1, 2); }, {-1, -1, -1}, {1, 1, 1}, true},
        {"cone", [](MeshBuilder& b) { b.AddCone(1, 2); }, {-1, 0, -1}, {1, 2, 1}, false},
        {"disc", [](MeshBuilder& b) { b.AddDisc(1); }, {-1, 0, -1}, {1, 0, 1}, false},
        {"plane",
         [](MeshBuilder& b) {
             b.AddPlane({4, 2}, {3, 2});
         },
         {-2, 0, -1},
         {2, 0, 1},
         false},
        {"torus",
         [](MeshBuilder& b) { b.AddTorus(1, 0.25f); },
         {-1.25f, -0.25f, -1.25f},
         {1.25f, 0.25f, 1.25f},
         false},
        // An L-shaped (concave) outline, extruded 1 deep.
        {"extrusion",
         [](MeshBuilder& b) {
             // The outline keeps its own x and y, while the depth is centred: 1 deep runs from
             // -0.5 to 0.5 in z.
             b.AddExtrusion({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1.0f);
         },
         {0, 0, -0.5f},
         {2, 2, 0.5f},
         false},
    };
    for (const auto& c : cases) {
        MeshBuilder b;
        c.add(b);
        auto m = b.Build(c.name);
        // A mesh without triangles would pass the winding check, having nothing to flip.
        ASSERT_FALSE(m->indices.empty()) << c.name;
        expectWoundAlongNormals(*m, c.name);
        if (c.convex) expectNormalsOutward(*m, glm::vec3(0.0f), c.name);
        // Round shapes are polygons: their extent may fall short of the radius by a few percent.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin[k], c.boundsMin[k], 0.03f) << c.name << " axis " << k;
            EXPECT_NEAR(m->boundsMax[k], c.boundsMax[k], 0.03f) << c.name << " axis " << k;
        }
    }
}

TEST(MeshBuilder, PlacementMovesTurnsAndMirrorsWithoutFlippingFaces) {
    MeshBuilder b;
    // The box below is scaled from 1 x 1 x 4 to 1 x 2 x 4, then turned to 4 x 2 x 1, then moved.
    b.SetPlacement({10, 0, 0}, engine::core::Euler(0, 90, 0), {1, 2, 1});
    b.AddBox({1, 1, 4});
    auto turned = b.Build("turned");
    expectWoundAlongNormals(*turned, "turned");
    // Turned 90 degrees about y, the box's long z side lies along x.
    EXPECT_NEAR(turned->boundsMax.x - turned->boundsMin.x, 4.0f, 1e-4f);
    EXPECT_NEAR(turned->boundsMax.y - turned->boundsMin.y, 2.0f, 1e-4f);
    // The move comes after the turn; the other way round, the offset of 10 would end up along z.
    EXPECT_NEAR(0.5f * (turned->boundsMax.x + turned->boundsMin.x), 10.0f, 1e-4f);

    // A mirroring placement reverses handedness; faces must still point out.
    b.SetPlacement({0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    // A sphere looks the same mirrored, so only its winding or normals can come out wrong.
    b.AddSphere(1.0f, 10, 6);
    auto mirrored = b.Build("mirrored");
    expectWoundAlongNormals(*mirrored, "mirrored");
    // Needed besides the winding check, which would still pass if the faces and the normals were
    // both turned inward.
    expectNormalsOutward(*mirrored, glm::vec3(0.0f), "mirrored");
}

TEST(MeshBuilder, MergedShapesKeepTheirOwnColours) {
    MeshBuilder b;
    b.SetColor(glm::vec3(1, 0, 0));
    b.AddBox(glm::vec3(1));
    b.SetColor(glm::vec3(0, 0, 1));
    // Colour and placement apply to shapes added afterwards; the red box keeps its place at the
    // origin.
    b.SetPlacement({3, 0, 0});
    b.AddBox(glm::vec3(1));
    auto m = b.Build("two");
    int red = 0, blue = 0;
    for (const auto& v : m->vertices) {
        if (v.color == glm::vec4(1, 0, 0, 1)) {
            ++red;
            // The red box spans x -0.5 to 0.5 and the blue one 2.5 to 3.5, so the limits 1 and 2
            // lie in the gap between them.
            EXPECT_LT(v.position.x, 1.0f);
        } else if (v.color == glm::vec4(0, 0, 1, 1)) {
            ++blue;
            EXPECT_GT(v.position.x, 2.0f);
        }
    }
    // Six faces of four corners each: corners are not shared between faces, because each face
    // needs its own normal.
    EXPECT_EQ(red, 24);
    EXPECT_EQ(blue, 24);
    EXPECT_TRUE(b.Empty()) << "Build hands the mesh out and starts over";
}

TEST(TriangulatePolygon, CoversTheAreaOfConcaveOutlinesInEitherWinding) {
    // Ten points with every second one pulled in to radius 0.4. A plain fan of triangles from the
    // first point would reach outside these dents and give too large an area.
    const std::vector<glm::vec2> star = [] {
        std::vector<glm::vec2> s;
        for (int i = 0; i < 10; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / 5.0f;
            const float r = i % 2 == 0 ? 1.0f : 0.4f;
            s.emplace_back(std::cos(a) * r, std::sin(a) * r);
        }
        return s;
    }();
    // Shoelace formula, with the last point joined to the first. Its sign depends on the winding,
    // so the absolute value serves both directions, for the whole outline and for single
    // triangles.
    auto area = [](const std::vector<glm::vec2>& p) {
        float a = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const auto& u = p[i];
            const auto& v = p[(i + 1) % p.size()];
            a += u.x * v.y - v.x * u.y;
        }
        return std::abs(a) * 0.5f;
    };
    for (bool reversed : {false, true}) {
        auto outline = star;
        if (reversed) std::reverse(outline.begin(), outline.end());
        const auto tris = engine::render::TriangulatePolygon(outline);
        // A simple polygon of n corners splits into n - 2 triangles: 10 corners give 8 triangles,
        // or 24 indices.
        ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
        float sum = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            // Absolute areas cannot cancel out, so a triangle that overlaps another or lies
            // outside the outline raises the sum instead of being hidden by its sign.
            sum += area({outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]});
        }
        EXPECT_NEAR(sum, area(outline), 1e-4f) << (reversed ? "clockwise" : "counter-clockwise");
    }
}

}  // namespace
