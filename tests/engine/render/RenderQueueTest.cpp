#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderWorld.h"

namespace {

using namespace engine;
using render::BlendMode;
using render::MeshRenderer;

// A camera at the origin looking down +z (the world's forward), as the renderer builds it.
glm::mat4 viewProj() {
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {1, 1, -1});
    return glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) * mirror;
}

class RenderQueueTest : public ::testing::Test {
protected:
    MeshRenderer* add(render::MeshPtr mesh, render::MaterialPtr mat, const glm::vec3& pos) {
        auto& o = _engine.CreateObject("R");
        o.GetTransform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    render::RenderQueue build(bool shadows = true) {
        render::RenderQueue q;
        q.Build(_engine.Service<render::RenderWorld>().Renderers(), viewProj(), glm::vec3(0.0f), shadows);
        return q;
    }
    // The batch's instances come far to near (the camera looks down +z from the origin).
    static void expectFarToNear(const render::RenderQueue& q, const render::DrawBatch& batch) {
        float lastZ = 1e9f;
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            const float z = q.instances[batch.first + i].column[3].z;
            EXPECT_LT(z, lastZ) << "instance " << i;
            lastZ = z;
        }
    }
    core::Engine _engine;
    render::MeshPtr _cube = render::primitives::Cube();
    render::MeshPtr _sphere = render::primitives::Sphere();
};

TEST_F(RenderQueueTest, OpaqueRenderersGroupByMaterialAndMeshIntoInstancedBatches) {
    auto a = render::MakeMaterial("A"), b = render::MakeMaterial("B");
    for (int i = 0; i < 5; ++i) add(_cube, a, {0, 0, 10.0f + i});
    for (int i = 0; i < 3; ++i) add(_sphere, a, {1, 0, 10.0f + i});
    for (int i = 0; i < 4; ++i) add(_cube, b, {-1, 0, 10.0f + i})->color = glm::vec4(0, 1, 0, 1);
    const auto q = build();
    ASSERT_EQ(q.opaque.size(), 3u);
    std::uint32_t total = 0;
    for (const auto& batch : q.opaque) {
        // Instances of a batch are contiguous and all drawn with its material.
        EXPECT_EQ(batch.first, total);
        total += batch.count;
    }
    EXPECT_EQ(total, 12u);
    EXPECT_EQ(q.instances.size(), 12u);
    // Shadows ignore materials: one batch per mesh.
    ASSERT_EQ(q.shadow.size(), 2u);
    EXPECT_EQ(q.shadow[0].count + q.shadow[1].count, 12u);
    // The tint travels with the instance.
    int green = 0;
    for (const auto& in : q.instances) green += in.color == glm::vec4(0, 1, 0, 1) ? 1 : 0;
    EXPECT_EQ(green, 4);
}

TEST_F(RenderQueueTest, TransparentRenderersComeFarToNearWithAdditiveLast) {
    auto glass = render::MakeMaterial("Glass");
    glass->blend = BlendMode::Transparent;
    auto glow = render::MakeMaterial("Glow");
    glow->blend = BlendMode::Additive;
    add(_cube, glass, {0, 0, 5});
    add(_cube, glow, {0, 0, 50});
    add(_cube, glass, {0, 0, 30});
    add(_cube, glass, {0, 0, 15});
    const auto q = build();
    EXPECT_TRUE(q.opaque.empty());
    EXPECT_TRUE(q.shadow.empty()) << "see-through things cast no shadow";
    ASSERT_EQ(q.transparent.size(), 2u);
    EXPECT_EQ(q.transparent[0].material, glass);
    EXPECT_EQ(q.transparent[0].count, 3u);
    EXPECT_EQ(q.transparent[1].material, glow);
    expectFarToNear(q, q.transparent[0]);
}

// Marks on the ground interleaved in depth with glass above them: the marks' lower draw order puts
// them all first, one batch, and the glass after them still far to near.
TEST_F(RenderQueueTest, ALowerDrawOrderComesFirstAndBatchesAcrossDepths) {
    auto glass = render::MakeMaterial("Glass");
    glass->blend = BlendMode::Transparent;
    auto mark = render::MakeMaterial("Mark");
    mark->blend = BlendMode::Transparent;
    mark->drawOrder = -1;
    for (int i = 0; i < 4; ++i) {
        add(_cube, glass, {0, 0, 10.0f + 5.0f * i});
        add(_sphere, mark, {0, -1, 10.5f + 5.0f * i});
    }
    const auto q = build();
    ASSERT_EQ(q.transparent.size(), 2u) << "one batch each, not eight alternating";
    EXPECT_EQ(q.transparent[0].material, mark);
    EXPECT_EQ(q.transparent[0].count, 4u);
    EXPECT_EQ(q.transparent[1].material, glass);
    expectFarToNear(q, q.transparent[1]);
}

TEST_F(RenderQueueTest, HiddenAndOffScreenRenderersAreLeftOutButOffScreenOnesStillCast) {
    auto mat = render::MakeMaterial("M");
    add(_cube, mat, {0, 0, 10});
    auto* behind = add(_cube, mat, {0, 0, -10});
    auto* off = add(_cube, mat, {0, 0, 10});
    off->Object().SetActive(false);
    auto* disabled = add(_cube, mat, {0, 0, 12});
    disabled->SetEnabled(false);
    add(nullptr, mat, {0, 0, 10});  // no mesh yet
    auto q = build();
    ASSERT_EQ(q.opaque.size(), 1u);
    EXPECT_EQ(q.opaque[0].count, 1u);
    EXPECT_EQ(q.culled, 1);
    ASSERT_EQ(q.shadow.size(), 1u);
    EXPECT_EQ(q.shadow[0].count, 2u) << "the cube behind the camera can still throw a shadow into view";

    behind->castShadows = false;
    off->Object().SetActive(true);
    q = build();
    EXPECT_EQ(q.opaque[0].count, 2u);
    EXPECT_EQ(q.shadow[0].count, 2u);
    q = build(false);
    EXPECT_TRUE(q.shadow.empty());
}

// A mesh with a far stand-in: a renderer farther than farRatio bounding radii from the camera draws
// and casts the stand-in (its own shadow stand-in, if any), a nearer one the mesh; near and far ones
// batch apart. The sphere's bounding radius is about 0.87 (the unit cube around it).
TEST_F(RenderQueueTest, FarRenderersDrawTheFarStandIn) {
    auto near = std::make_shared<render::Mesh>(*render::primitives::AtDetail(_sphere, 2));
    near->id = render::Mesh::NextId();
    near->farRatio = 10.0f;
    ASSERT_NE(near->farMesh, nullptr);
    ASSERT_LT(near->farMesh->TriangleCount(), near->TriangleCount());
    auto mat = render::MakeMaterial("M");
    const struct {
        float distance;
        bool far;
    } rows[] = {
        {5.0f, false},  // well inside
        {8.0f, false},  // still inside 8.7
        {9.5f, true},   // past it
        {40.0f, true},  // far out
    };
    for (const auto& r : rows) add(near, mat, {0, 0, r.distance});
    const auto q = build();
    ASSERT_EQ(q.opaque.size(), 2u);
    std::uint32_t nearCount = 0, farCount = 0;
    for (const auto& b : q.opaque) (b.mesh == near->farMesh ? farCount : nearCount) += b.count;
    EXPECT_EQ(nearCount, 2u);
    EXPECT_EQ(farCount, 2u);
    std::uint32_t farShadows = 0;
    for (const auto& b : q.shadow) farShadows += b.mesh == near->farMesh ? b.count : 0;
    EXPECT_EQ(farShadows, 2u) << "far casters cast the stand-in";
}

TEST_F(RenderQueueTest, ACopiedMeshIsNotMistakenForItsOriginal) {
    // A copy keeps the original's id; batches must still tell the two meshes apart.
    auto copy = std::make_shared<render::Mesh>(*_cube);
    for (auto& v : copy->vertices) v.position *= 2.0f;
    auto mat = render::MakeMaterial("M");
    add(_cube, mat, {0, 0, 10});
    add(copy, mat, {0, 0, 12});
    add(_cube, mat, {0, 0, 14});
    const auto q = build();
    ASSERT_EQ(q.opaque.size(), 2u);
    EXPECT_NE(q.opaque[0].mesh, q.opaque[1].mesh);
    ASSERT_EQ(q.shadow.size(), 2u);
    EXPECT_EQ(q.shadow[0].count + q.shadow[1].count, 3u);
}

TEST_F(RenderQueueTest, DestroyedRenderersLeaveTheWorld) {
    auto mat = render::MakeMaterial("M");
    auto* a = add(_cube, mat, {0, 0, 10});
    add(_cube, mat, {0, 0, 11});
    _engine.Destroy(&a->Object());
    _engine.Tick(0.016f);
    EXPECT_EQ(_engine.Service<render::RenderWorld>().Renderers().size(), 1u);
    EXPECT_EQ(build().instances.size(), 1u);
}

}  // namespace
