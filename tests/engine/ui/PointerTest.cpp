/*
 * Checks that a press goes either to the UI or to the world behind it, and that buttons click,
 * react and block as they should. The setup places one button in the middle of the screen beside a
 * probe component that counts the presses the world would accept. Tests feed mouse or finger
 * events and run a frame after them, since press state, clicks and the probe's count change as
 * frames are processed. The last test turns a finger's position into a ray from the main camera.
 */
#include "engine/render/Camera.h"
#include "engine/ui/PointerRay.h"
#include "support/UiTest.h"

namespace {

using engine::input::kMousePointerId;
using engine::input::PointerInput;
using engine::ui::Button;
using engine::ui::UiSystem;
using ui_test::UiTest;
namespace build = engine::ui::build;

// The world side of a press, as the menu's drag and drop sees it: a press counts only when it
// is not over the UI (finger 0 when there are touches, the mouse otherwise).
class WorldPressProbe : public engine::core::Component {
public:
    int presses = 0;
    void Update() override {
        auto& in = GetEngine().Service<PointerInput>();
        auto& ui = GetEngine().Service<UiSystem>();
        // The touch count lets just one half apply in a frame. Without it, a mouse pointer resting
        // off the UI could let through a finger press that landed on a button.
        const bool notOverUi = (!ui.IsPointerOverUI(0) && in.TouchCount() > 0) ||
                               (!ui.IsPointerOverUI(kMousePointerId) && in.TouchCount() == 0);
        // The finger cases below also expect a count here, so a touch has to register as mouse
        // button 0 as well.
        if (in.GetMouseButtonDown(0) && notOverUi) ++presses;
    }
};

class PointerTest : public UiTest {
protected:
    void SetUp() override {
        auto& canvas = NewCanvas();
        // Centred, 360 x 130 units (pixels at the reference size).
        button = &build::CreateButton(canvas.Object(), "Play", "PLAY", {0.2f, 0.7f, 0.3f, 1});
        button->onClick = [this] { ++clicks; };
        probe = Eng().CreateObject("World").AddComponent<WorldPressProbe>();
        Frame();
    }
    Button* button = nullptr;
    WorldPressProbe* probe = nullptr;
    int clicks = 0;
    const glm::vec2 onButton{540, 960};
    const glm::vec2 offButton{540, 300};
};

TEST_F(PointerTest, APressOnAButtonNeverReachesTheWorldBehindIt) {
    struct Case {
        const char* name;
        bool touch;
        glm::vec2 at;
        int clicks;
        int worldPresses;
    };
    // The button reaches 180 pixels sideways and 65 up and down from {540, 960}, so the edge case
    // at 179 and 64 lies one pixel inside its corner.
    const Case cases[] = {
        {"mouse on the button", false, {540, 960}, 1, 0},
        {"mouse beside it", false, {540, 300}, 0, 1},
        {"finger on the button", true, {540, 960}, 1, 0},
        {"finger beside it", true, {540, 300}, 0, 1},
        {"finger on the button's edge", true, {540 + 179, 960 - 64}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        probe->presses = 0;
        if (c.touch) {
            FingerTap(c.at);
        } else {
            MouseTap(c.at);
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(probe->presses, c.worldPresses);
    }
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverTheButton) {
    In().MouseButton(0, true, onButton);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    In().MouseMove(offButton);
    Frame();
    In().MouseButton(0, false, offButton);
    Frame();
    EXPECT_EQ(clicks, 0) << "dragged off before letting go";
    EXPECT_FALSE(button->IsPressed());

    // The reverse drag: the release is over the button but the press was not, so both ends have to
    // land on it for a click.
    In().MouseButton(0, true, offButton);
    Frame();
    In().MouseMove(onButton);
    Frame();
    In().MouseButton(0, false, onButton);
    Frame();
    EXPECT_EQ(clicks, 0) << "a press that began elsewhere is not a click";
}

TEST_F(PointerTest, PressFeedbackShrinksAndDarkensWhileHeld) {
    auto* rect = button->Object().GetComponent<engine::ui::RectTransform>();
    const auto* face = button->Object().GetComponent<engine::ui::Image>();
    // Measured before the press, since the rectangle itself shrinks while the button is held.
    const glm::vec2 size = rect->GetScreenRect().Size();
    In().TouchDown(5, onButton);
    Frame();
    ui_test::ExpectVecNear(rect->GetScreenRect().Size(), size * button->pressedScale);
    // The tint is multiplied in when drawing and the stored colour is left alone, which is why the
    // release can bring the exact colour back.
    EXPECT_EQ(face->DrawColor(), face->color * button->pressedTint);
    In().TouchUp(5, onButton);
    Frame();
    ui_test::ExpectVecNear(rect->GetScreenRect().Size(), size);
    EXPECT_EQ(face->DrawColor(), face->color);
}

TEST_F(PointerTest, ADisabledButtonStillBlocksButDoesNotClick) {
    // A button that is not interactable is still hit by the pointer, so the press is swallowed and
    // does not fall through to the world.
    button->SetInteractable(false);
    MouseTap(onButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe->presses, 0);
}

TEST_F(PointerTest, OnlyVisibleRaycastTargetsBlock) {
    auto& canvas = NewCanvas(3);
    build::CreateLabel(canvas.Object(), "Caption", "over the pitch", 40, {1080, 400});
    auto& panel = build::CreateImage(canvas.Object(), "Panel", {0, 0, 0, 0}, {}, {1080, 400});
    // Moving up by 660 puts the centre at y = 960 - 660 = 300, so the panel covers y 100 to 500.
    panel.Object().GetComponent<engine::ui::RectTransform>()->anchoredPosition = {0, 660};  // over offButton
    panel.Object().SetActive(false);
    Frame();
    EXPECT_FALSE(Ui().IsScreenPointOverUI(offButton)) << "labels and hidden panels let presses through";
    EXPECT_TRUE(Ui().IsScreenPointOverUI(onButton));

    panel.Object().SetActive(true);
    Frame();
    EXPECT_TRUE(Ui().IsScreenPointOverUI(offButton)) << "an invisible panel image still blocks";
    MouseTap(offButton);
    EXPECT_EQ(probe->presses, 0);
}

TEST_F(PointerTest, PointerOverUiAsksAboutTheRightPointer) {
    In().MouseMove(offButton);
    // Finger ids are 11 and 12, while the questions below use 0 and 1: fingers are asked about by
    // their place in the touch order, not by id.
    In().TouchDown(11, onButton);
    Frame();
    EXPECT_TRUE(Ui().IsPointerOverUI(0));
    EXPECT_TRUE(Ui().IsPointerOverUI(kMousePointerId)) << "the mouse follows the primary finger";
    EXPECT_FALSE(Ui().IsPointerOverUI(1)) << "no second finger";
    In().TouchDown(12, offButton);
    Frame();
    EXPECT_FALSE(Ui().IsPointerOverUI(1));
}

TEST_F(PointerTest, ADestroyedButtonGetsNoClick) {
    In().MouseButton(0, true, onButton);
    Frame();
    // Destroyed between press and release, while the button is still held. The fixture's pointer
    // to it must not be used after this.
    Eng().Destroy(&button->Object());
    Frame();
    In().MouseButton(0, false, onButton);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Ui().IsScreenPointOverUI(onButton));
}

TEST_F(PointerTest, PointerRayGoesFromTheMainCameraThroughTheFinger) {
    engine::render::Ray ray;
    EXPECT_FALSE(engine::ui::MainCameraPointerRay(ray)) << "no camera yet";
    auto& cam = Eng().CreateObject("Camera");
    cam.AddComponent<engine::render::Camera>();
    // Raising the camera moves the ray's origin but not its direction, so the centre of the screen
    // still looks straight along z.
    cam.GetTransform().SetPosition({0, 5, 0});
    In().TouchDown(3, {540, 960});
    Frame();
    ASSERT_TRUE(engine::ui::MainCameraPointerRay(ray));
    ui_test::ExpectVecNear(glm::vec2(ray.direction.x, ray.direction.y), {0, 0}, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    In().TouchMove(3, {1080, 960});
    Frame();
    ASSERT_TRUE(engine::ui::MainCameraPointerRay(ray));
    EXPECT_GT(ray.direction.x, 0.3f) << "right of the centre looks right";
}

}  // namespace
