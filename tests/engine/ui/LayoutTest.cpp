/*
 * Checks how UI rectangles are turned into screen pixels, and what is then drawn, in which order
 * and at what size. Most tests build elements on a canvas, set the screen size, run layout or
 * collect the draw list, and compare the result with hand-worked pixels. Offsets and sizes are in
 * canvas units with y up, while screen rectangles have y down, so a bottom margin shows up in a
 * rectangle's maximum y. Rectangles are brought up to date by layout or by collecting the draw
 * list, so one of these has to follow a change before they are read.
 */
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextMetrics.h"
#include "support/UiTest.h"

namespace {

using engine::ui::Canvas;
using engine::ui::RectTransform;
using ui_test::ExpectVecNear;
using ui_test::UiTest;
namespace build = engine::ui::build;

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match.
// For 1080 x 2400 the ratios are 1 and 1.25, so a match of 0.5 gives the square root of 1.25,
// about 1.118. In the landscape case the ratios are inverses of each other and cancel to 1.
TEST(CanvasScale, BlendsWidthAndHeightMatchInLogSpace) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {"reference size", {1080, 1920}, 0.5f, 1.0f},
        {"half size", {540, 960}, 0.5f, 0.5f},
        {"taller phone, match width", {1080, 2400}, 0.0f, 1.0f},
        {"taller phone, match height", {1080, 2400}, 1.0f, 1.25f},
        {"taller phone, halfway: the geometric mean", {1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {"landscape window", {1920, 1080}, 0.5f, std::sqrt((1920.0f / 1080.0f) * (1080.0f / 1920.0f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f);
    }
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchoredElementsFollowTheWindowSize) {
    auto& canvas = NewCanvas();
    // A badge in the top-right corner, 50 units in from both edges.
    auto& badge = build::CreateRect(canvas.Object(), "Badge", {200, 100});
    badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
    // Anchor and pivot share the top-right corner and y points up, so both offsets are negative to
    // move inwards. At 540 x 960 the scale is 0.5 and the badge covers x 415 to 515 and y 25 to
    // 75.
    badge.anchoredPosition = {-50, -50};
    // A bar along the bottom, 20 units in from the sides and the bottom, 180 tall.
    auto& bar = build::CreateRect(canvas.Object(), "Bar");
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    // The size is added to the span between the anchors. Across, the anchors span the full width,
    // so -40 leaves 20 on either side; upwards they coincide, so 180 is the height itself.
    bar.sizeDelta = {-40, 180};
    bar.anchoredPosition = {0, 20};
    // A square centred in the bar.
    auto& square = build::CreateRect(bar.Object(), "Square", {100, 100});

    struct Case {
        glm::vec2 screen;
        float k;  // pixels per unit, the geometric mean of the two ratios
    };
    const Case cases[] = {{{540, 960}, 0.5f}, {{1080, 2400}, std::sqrt(1.25f)}, {{1440, 2560}, 4.0f / 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Screen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Ui().Layout();
        const float W = c.screen.x, H = c.screen.y, k = c.k;
        EXPECT_NEAR(canvas.ScaleFactor(), k, 1e-4f);
        const auto b = badge.GetScreenRect();
        ExpectVecNear(b.min, {W - 250 * k, 50 * k});
        ExpectVecNear(b.max, {W - 50 * k, 150 * k});
        const auto r = bar.GetScreenRect();
        ExpectVecNear(r.min, {20 * k, H - 200 * k});
        ExpectVecNear(r.max, {W - 20 * k, H - 20 * k});
        ExpectVecNear(square.GetScreenRect().Center(), r.Center());
        ExpectVecNear(square.GetScreenRect().Size(), {100 * k, 100 * k});
    }
}

TEST_F(LayoutTest, StretchWithMarginsAndSafeArea) {
    auto& canvas = NewCanvas();
    auto& panel = build::CreateRect(canvas.Object(), "Panel");
    // The top margin of 40 becomes the minimum y and the bottom margin of 20 gives a maximum y of
    // 1920 - 20 = 1900.
    panel.Stretch({10, 20, 30, 40});  // left, bottom, right, top
    auto& backdrop = build::CreateRect(canvas.Object(), "Backdrop");
    backdrop.Stretch();
    backdrop.ignoreSafeArea = true;

    Ui().Layout();
    ExpectVecNear(panel.GetScreenRect().min, {10, 40});
    ExpectVecNear(panel.GetScreenRect().max, {1050, 1900});

    // The order is left, top, right, bottom, unlike the margins above. The panel's top goes from
    // 40 to 140 and its bottom from 1900 to 1840. Its margins keep their pixel size, so the insets
    // do not change the scale here.
    Ui().safeAreaInsets = {0, 100, 0, 60};  // a notch on top, a gesture bar below
    Ui().Layout();
    ExpectVecNear(panel.GetScreenRect().min, {10, 140});
    ExpectVecNear(panel.GetScreenRect().max, {1050, 1840});
    ExpectVecNear(backdrop.GetScreenRect().min, {0, 0});
    ExpectVecNear(backdrop.GetScreenRect().max, {1080, 1920});
}

TEST_F(LayoutTest, FitScalingKeepsTheWholeReferenceInsideTheSafeAreaOrAPortraitColumn) {
    auto& canvas = NewCanvas();
    // Fit takes the smaller of the width and height ratios of the layout area, so neither side of
    // the reference is cut off.
    canvas.scaling = engine::ui::CanvasScaling::Fit;
    // The area may be at most three quarters as wide as it is tall. On 1280 x 720 that is 540
    // pixels, centred with 370 on either side, and the scale is 720 / 1920 = 0.375.
    canvas.maxAspect = 0.75f;
    // Corner pieces of the reference layout: 1080 x 1920 must show whole on every shape.
    auto& topLeft = build::CreateRect(canvas.Object(), "TopLeft", {300, 100});
    topLeft.anchorMin = topLeft.anchorMax = topLeft.pivot = {0, 1};
    auto& bottomRight = build::CreateRect(canvas.Object(), "BottomRight", {300, 100});
    bottomRight.anchorMin = bottomRight.anchorMax = bottomRight.pivot = {1, 0};

    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec4 insets;            // left, top, right, bottom
        float k;                     // pixels per unit
        glm::vec2 areaMin, areaMax;  // the layout area in pixels
    };
    // With the notch, 2400 - 110 - 70 leaves 2220 pixels of height, a ratio of 1.156, so the width
    // ratio of 1 decides. On 1200 x 1600 the ratios are 1.111 and 0.833, and the height decides.
    const Case cases[] = {
        {"16:9, the reference's shape", {540, 960}, {}, 0.5f, {0, 0}, {540, 960}},
        {"19.5:9: width decides, more height", {540, 1170}, {}, 0.5f, {0, 0}, {540, 1170}},
        {"4:3: height decides, more width", {1200, 1600}, {}, 1600.0f / 1920.0f, {0, 0}, {1200, 1600}},
        {"a notch and a gesture bar", {1080, 2400}, {0, 110, 0, 70}, 1.0f, {0, 110}, {1080, 2330}},
        {"landscape: a centred 3:4 column", {1280, 720}, {}, 0.375f, {370, 0}, {910, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        // Set for every case, so the insets of the notch case do not carry over into the landscape
        // one.
        Ui().safeAreaInsets = c.insets;
        Ui().Layout();
        EXPECT_NEAR(canvas.ScaleFactor(), c.k, 1e-4f);
        ExpectVecNear(topLeft.GetScreenRect().min, c.areaMin);
        ExpectVecNear(bottomRight.GetScreenRect().max, c.areaMax);
        const glm::vec2 area = c.areaMax - c.areaMin;
        EXPECT_GE(area.x / c.k, 1080.0f - 0.01f) << "the reference width fits";
        EXPECT_GE(area.y / c.k, 1920.0f - 0.01f) << "the reference height fits";
    }
}

TEST_F(LayoutTest, TransformScaleAndTurnApplyAboutThePivot) {
    auto& canvas = NewCanvas();
    auto& img = build::CreateImage(canvas.Object(), "Banner", glm::vec4(1), {}, {400, 100});
    auto* rect = img.Object().GetComponent<RectTransform>();
    auto& child = build::CreateRect(img.Object(), "Child", {50, 50});
    child.anchoredPosition = {100, 0};
    auto& t = img.Object().GetTransform();

    t.SetLocalScale({2, 2, 1});
    Ui().Layout();
    ExpectVecNear(rect->GetScreenRect().Size(), {800, 200});
    // the child's offset doubles too
    ExpectVecNear(child.GetScreenRect().Center(), {540 + 200, 960});

    t.SetLocalScale({1, 1, 1});
    // The screen rectangle is the upright box around the turned banner, so 400 x 100 becomes 100 x
    // 400. The drawn angle has the opposite sign because screen y points down.
    t.SetLocalRotation(engine::core::AngleAxis(90.0f, {0, 0, 1}));
    auto list = Drawn();
    // The child is a bare rectangle with no image, so the banner is the one thing drawn.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].quad.rotationDeg, -90.0f, 1e-3f)
        << "a positive turn is counter-clockwise on screen";
    ExpectVecNear(rect->GetScreenRect().Size(), {100, 400});
    // the child turns up with it
    ExpectVecNear(child.GetScreenRect().Center(), {540, 960 - 100});

    t.SetLocalScale({0, 0, 0});
    EXPECT_TRUE(Drawn().items.empty()) << "a banner at scale zero is hidden";
    EXPECT_EQ(Ui().Raycast({540, 960}), nullptr);
}

TEST_F(LayoutTest, DrawsInHierarchyOrderSkippingWhatIsHidden) {
    // The upper canvas is created first on purpose of the check: the sort order has to decide, not
    // the order of creation.
    auto& top = NewCanvas(5);
    auto& under = NewCanvas(1);
    auto& a = build::CreateImage(top.Object(), "A", {1, 0, 0, 1});
    build::CreateImage(a.Object(), "A1", {0, 1, 0, 1});
    auto& hidden = build::CreateImage(top.Object(), "Hidden", {0, 0, 1, 1});
    build::CreateImage(hidden.Object(), "UnderHidden", {0, 0, 1, 1});
    // An image with zero alpha is left out of the draw list, although it can still block presses.
    build::CreateImage(top.Object(), "Clear", {1, 1, 1, 0});
    build::CreateLabel(top.Object(), "B", "hello", 40);
    build::CreateImage(under.Object(), "U", {0.5f, 0.5f, 0.5f, 1});
    hidden.Object().SetActive(false);

    const auto list = Drawn();
    // Of the seven elements, the hidden one, its child and the clear one drop out, leaving U, A,
    // A1 and B.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].quad.color, glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "the lower canvas first";
    EXPECT_EQ(list.items[1].quad.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.items[2].quad.color, glm::vec4(0, 1, 0, 1)) << "a child after its parent";
    EXPECT_TRUE(list.items[3].isText);
    EXPECT_EQ(list.items[3].text.text, "hello");
}

TEST_F(LayoutTest, SlicedImageKeepsItsCornersAtAnySize) {
    auto& canvas = NewCanvas();
    auto pic = std::make_shared<engine::render::Bitmap>();
    pic->width = pic->height = 64;
    pic->rgba.assign(64 * 64 * 4, 255);
    auto& img = build::CreateImage(canvas.Object(), "Panel", glm::vec4(1), pic, {600, 200});
    img.type = engine::ui::ImageType::Sliced;
    // A border of 16 on a picture 64 wide is a quarter of it, hence the 0.25 and 0.75 texture
    // coordinates below.
    img.border = glm::vec4(16);

    Screen(540, 960);  // half scale: corners are 8 px
    const auto list = Drawn();
    // Nine pieces, row by row from the bottom left, so index 4 is the middle. The image is 300 x
    // 100 pixels around {270, 480}, with its left edge at 120 and its bottom at 530; the corner
    // therefore starts at {120, 522}.
    ASSERT_EQ(list.items.size(), 9u);
    const auto& corner = list.items[0].quad;  // bottom left
    ExpectVecNear(corner.max - corner.min, {8, 8});
    ExpectVecNear(corner.min, {270 - 150, 480 + 50 - 8});
    EXPECT_NEAR(corner.uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(corner.uv.z, 0.25f, 1e-6f);
    EXPECT_NEAR(corner.uv.y, 0.75f, 1e-6f) << "bottom rows of the picture";
    EXPECT_NEAR(corner.uv.w, 1.0f, 1e-6f);
    const auto& middle = list.items[4].quad;
    ExpectVecNear(middle.max - middle.min, {300 - 16, 100 - 16});
}

TEST_F(LayoutTest, LabelSizesScaleAndBestFitShrinksLongText) {
    auto& canvas = NewCanvas();
    auto& label = build::CreateLabel(canvas.Object(), "Coins", "12345", 60, {800, 100});
    label.outlineWidth = 4;
    Screen(540, 960);
    auto list = Drawn();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].text.pixelSize, 30.0f, 1e-4f);
    EXPECT_NEAR(list.items[0].text.outline, 2.0f, 1e-4f);
    ExpectVecNear(list.items[0].text.min, {270 - 200, 480 - 25});

    label.text = "A very long caption that cannot fit in this box at all";
    label.bestFit = true;
    list = Drawn();
    // This size is in screen pixels. Dividing by the scale of 0.5 measures the text in canvas
    // units, and multiplying the width by 0.5 brings it back to pixels, where the 800-unit box is
    // 400 wide.
    const float shrunk = list.items[0].text.pixelSize;
    EXPECT_LT(shrunk, 30.0f);
    // The fitted text is as wide as the box (or the minimum size stopped it).
    const float width = engine::ui::TextMetrics::MeasureWidth(label.text, shrunk / 0.5f) * 0.5f;
    EXPECT_LE(width, 400.0f + 1.0f);
}

TEST_F(LayoutTest, WorldPointCanvasFollowsItsObjectOnScreen) {
    auto& camObj = Eng().CreateObject("Camera");
    camObj.AddComponent<engine::render::Camera>();
    auto& footballer = Eng().CreateObject("Footballer");
    footballer.GetTransform().SetPosition({0, 0, 10});
    auto& badgeObj = Eng().CreateObject("Badge", &footballer);
    auto* badge = badgeObj.AddComponent<Canvas>();
    badge->mode = engine::ui::CanvasMode::WorldPoint;
    badge->worldOffset = {0, 0, 0};
    badge->worldRectSize = {120, 60};
    auto& bg = build::CreateImage(badgeObj, "Level", {1, 1, 0, 1}, {}, {120, 60});
    auto* rect = bg.Object().GetComponent<RectTransform>();

    Ui().Layout();
    ExpectVecNear(rect->GetScreenRect().Center(), {540, 960});
    ExpectVecNear(rect->GetScreenRect().Size(), {120, 60});

    footballer.GetTransform().SetPosition({3, 0, 10});
    Ui().Layout();
    // The expected point comes from the camera's own projection, so the check does not depend on
    // its field of view.
    const glm::vec3 expected =
        camObj.GetComponent<engine::render::Camera>()->WorldToScreenPoint({3, 0, 10}, {1080, 1920});
    ExpectVecNear(rect->GetScreenRect().Center(), glm::vec2(expected));
    EXPECT_GT(rect->GetScreenRect().Center().x, 540.0f);

    // A point straight behind the camera would still project to the screen centre, so depth has to
    // hide the canvas, not its position.
    footballer.GetTransform().SetPosition({0, 0, -10});
    EXPECT_TRUE(Drawn().items.empty()) << "behind the camera";
}

}  // namespace
