// Draws small scenes offscreen with the real GL renderer and reads pixels back, so a broken shader,
// transform, winding or shadow fails here rather than only on screen.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;
using render::MeshRenderer;
using testing_support::PixelAt;

constexpr int kW = 160;
constexpr int kH = 240;

float luma(const glm::vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        render::RendererSettings rs;
        rs.shadowMapSize = 1024;
        std::string error;
        ASSERT_TRUE(_view.Open(kW, kH, rs, error))
            << "no GL window/context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL): " << error;
        _engine = std::make_unique<core::Engine>();
    }
    void TearDown() override {
        _engine.reset();
        _view.Close();
    }

    // PITCHBLOCK_TEST_DUMP=folder keeps the frames for a look, named after the test.
    render::Bitmap frame() {
        _engine->Tick(1.0f / 60.0f);
        return _view.Draw(*_engine, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    glm::vec2 screen(const glm::vec3& world) const {
        const glm::ivec2 s = _view.Size();
        return glm::vec2(render::Camera::Main()->WorldToScreenPoint(world, glm::vec2(s)));
    }

    core::SceneObject& add(const std::string& name, render::MeshPtr mesh, render::MaterialPtr mat,
                           const glm::vec3& pos) {
        auto& o = _engine->CreateObject(name);
        o.AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
        o.GetTransform().SetPosition(pos);
        return o;
    }

    // Sky above, a green ground, a box turned 45 degrees so the camera sees one face towards the
    // sun and one away from it, and the sun low from -x so the box's shadow falls towards +x.
    void buildBoxScene() {
        auto& cam = _engine->CreateObject("Camera");
        auto* c = cam.AddComponent<render::Camera>();
        c->clearColor = glm::vec4(0.2f, 0.4f, 0.9f, 1.0f);
        cam.GetTransform().SetPosition({0, 6, -9});
        cam.GetTransform().LookAt({0, 1, 0});
        auto& sun = _engine->CreateObject("Sun");
        auto* l = sun.AddComponent<render::DirectionalLight>();
        l->direction = glm::normalize(glm::vec3(1.0f, -0.6f, 0.0f));
        l->shadowStrength = 1.0f;
        l->fogStart = 1000.0f;
        l->fogEnd = 2000.0f;

        render::MeshBuilder b;
        b.AddPlane({40, 40});
        auto ground = render::MakeMaterial("Ground", {0.2f, 0.7f, 0.2f, 1.0f});
        add("Ground", b.Build("Ground"), ground, {0, 0, 0}).GetComponent<MeshRenderer>()->castShadows = false;
        auto& box = add("Box", render::primitives::Cube(), render::MakeMaterial("Box", {0.9f, 0.9f, 0.9f, 1}),
                        {0, 1, 0});
        box.GetTransform().SetLocalScale(glm::vec3(2.0f));
        box.GetTransform().SetRotation(core::Euler(0, 45, 0));
    }

    testing_support::OffscreenView _view;
    std::unique_ptr<core::Engine> _engine;
};

TEST_F(GlRenderTest, SkyGroundAndBoxFacesAreShadedFromTheSun) {
    buildBoxScene();
    const render::Bitmap img = frame();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);

    // Sky: the camera's clear colour at the top edge.
    const glm::vec3 sky = PixelAt(img, {kW / 2.0f, 2});
    EXPECT_NEAR(sky.r, 0.2f, 0.02f);
    EXPECT_NEAR(sky.b, 0.9f, 0.02f);

    // Ground in the sun: green dominates (a culled or untransformed plane would show sky here).
    const glm::vec3 litGround = PixelAt(img, screen({-3.0f, 0, -1.0f}));
    EXPECT_GT(litGround.g, litGround.r + 0.2f);
    EXPECT_GT(litGround.g, litGround.b + 0.2f);

    // The face turned to the sun is clearly brighter than the face turned away.
    const float r = 0.70710678f;
    const float litFace = luma(PixelAt(img, screen({-r, 1.0f, -r})));
    const float darkFace = luma(PixelAt(img, screen({r, 1.0f, -r})));
    EXPECT_GT(litFace, darkFace + 0.2f) << "lit " << litFace << " dark " << darkFace;

    // The box's shadow falls on the ground on the far side from the sun.
    const float shadowed = luma(PixelAt(img, screen({2.4f, 0, -0.2f})));
    const float open = luma(PixelAt(img, screen({-2.4f, 0, -0.2f})));
    EXPECT_LT(shadowed, open * 0.8f) << "shadow " << shadowed << " sunlit " << open;
}

TEST_F(GlRenderTest, TransparentMaterialBlendsWithWhatIsBehind) {
    buildBoxScene();
    auto glass = render::MakeMaterial("Glass", {1.0f, 0.0f, 0.0f, 0.5f});
    glass->blend = render::BlendMode::Transparent;
    glass->lit = false;
    auto& pane = add("Pane", render::primitives::Quad(), glass, {-3.0f, 0.05f, -1.0f});
    pane.GetTransform().SetLocalScale(glm::vec3(1.5f));
    const render::Bitmap img = frame();
    const glm::vec3 c = PixelAt(img, screen({-3.0f, 0.05f, -1.0f}));
    // Half red over green: both channels clearly present.
    EXPECT_GT(c.r, 0.4f);
    EXPECT_GT(c.g, 0.15f);
    EXPECT_LT(c.b, 0.3f);
}

TEST_F(GlRenderTest, OverlayLabelDrawsTextInsideItsRectOnly) {
    auto& cam = _engine->CreateObject("Camera");
    cam.AddComponent<render::Camera>()->clearColor = glm::vec4(1.0f);
    render::Overlay::SetColor({0, 0, 0, 1});
    // The label is drawn by the renderer and the list cleared, so it must be given every frame.
    render::Overlay::Label({20, 20, 120, 40}, "Fps: 60", 25.0f);
    const render::Bitmap img = frame();
    int darkInside = 0, darkOutside = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const bool dark = luma(PixelAt(img, {static_cast<float>(x), static_cast<float>(y)})) < 0.5f;
            const bool inside = x >= 18 && x < 142 && y >= 14 && y < 62;
            (inside ? darkInside : darkOutside) += dark ? 1 : 0;
        }
    }
    EXPECT_GT(darkInside, 60);
    EXPECT_EQ(darkOutside, 0);
    EXPECT_TRUE(_engine->Service<render::FrameDrawing>().overlay.items.empty());

    const render::Bitmap next = frame();
    EXPECT_GT(luma(PixelAt(next, {30, 32})), 0.9f) << "a label not given again must not stay";
}

TEST_F(GlRenderTest, UiQuadsAndBillboardsDrawOverTheScene) {
    buildBoxScene();
    auto& frameLists = _engine->Service<render::FrameDrawing>();
    // An image: left half red, right half blue; drawn turned by 180 degrees, so the halves swap.
    auto img = std::make_shared<render::Bitmap>();
    img->width = 2;
    img->height = 1;
    img->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    render::DrawList2D::Quad flat;
    flat.min = {10, 10};
    flat.max = {50, 30};
    flat.color = {1, 1, 0, 1};
    render::DrawList2D::Quad pic;
    pic.min = {60, 10};
    pic.max = {140, 30};
    pic.image = img;
    pic.rotationDeg = 180.0f;
    render::BillboardList::Billboard spark;
    spark.position = {-3.0f, 0.5f, -1.0f};
    spark.size = 1.5f;
    spark.color = {1, 0, 1, 1};
    spark.shape = render::BillboardShape::Card;
    // The lists are consumed by a frame, so fill them between Tick and Render.
    _engine->Tick(1.0f / 60.0f);
    frameLists.ui.AddQuad(flat);
    frameLists.ui.AddQuad(pic);
    frameLists.billboards.items.push_back(spark);
    _view.Renderer().Render(*_engine, _view.Size());
    render::Bitmap out;
    ASSERT_TRUE(_view.Renderer().ReadPixels(out));
    const glm::vec3 yellow = PixelAt(out, {30, 20});
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_GT(yellow.g, 0.9f);
    EXPECT_LT(yellow.b, 0.1f);
    EXPECT_GT(PixelAt(out, {70, 20}).b, 0.8f) << "turned image: blue on the left";
    EXPECT_GT(PixelAt(out, {130, 20}).r, 0.8f) << "turned image: red on the right";
    const glm::vec3 card = PixelAt(out, screen({-3.0f, 0.5f, -1.0f}));
    EXPECT_GT(card.r, 0.8f);
    EXPECT_GT(card.b, 0.8f);
    EXPECT_LT(card.g, 0.2f);
    EXPECT_TRUE(frameLists.ui.items.empty());
    EXPECT_TRUE(frameLists.billboards.items.empty());
}

TEST_F(GlRenderTest, APaintedPictureIsPaintedWhenFirstDrawnAndItsCopyLetGoOnceUploaded) {
    int paints = 0;
    const auto img = render::PaintLater(2, 1, 4, "test/painted", [&paints](render::Bitmap& b) {
        ++paints;
        b.rgba = {0, 255, 0, 255, 0, 255, 0, 255};
    });
    auto drawn = [&](render::Renderer& r) {
        _engine->Tick(1.0f / 60.0f);
        render::DrawList2D::Quad q;
        q.min = {10, 10};
        q.max = {50, 30};
        q.image = img;
        _engine->Service<render::FrameDrawing>().ui.AddQuad(q);
        r.Render(*_engine, _view.Size());
        render::Bitmap out;
        EXPECT_TRUE(r.ReadPixels(out));
        return PixelAt(out, {30, 20});
    };
    EXPECT_EQ(paints, 0);
    glm::vec3 c = drawn(_view.Renderer());
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r + c.b, 0.1f);
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(img->painting->Painted()) << "the CPU copy goes once the texture has it";
    drawn(_view.Renderer());
    EXPECT_EQ(paints, 1) << "drawn again from the texture";
    // A renderer of its own, as another context would have, paints it again.
    render::RendererSettings rs;
    rs.shadowMapSize = 1024;
    std::string error;
    auto second = render::CreateGlRenderer(rs, &error);
    ASSERT_TRUE(second) << error;
    c = drawn(*second);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_EQ(paints, 2);
}

TEST_F(GlRenderTest, InstancesOfOneMeshAndMaterialShareADrawCall) {
    buildBoxScene();
    auto mat = render::MakeMaterial("Post", {1, 1, 0, 1});
    for (int i = 0; i < 30; ++i) {
        add("Post", render::primitives::Cylinder(), mat, {-6.0f + 0.4f * static_cast<float>(i), 0.5f, 4.0f});
    }
    frame();
    const auto& s = _view.Renderer().LastStats();
    // Shadow pass: cube and cylinder; main pass: ground, box, posts.
    EXPECT_EQ(s.drawCalls, 5);
    EXPECT_EQ(s.batches, 3);
}

}  // namespace
