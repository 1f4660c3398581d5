/*
 * Drives on-screen joysticks with simulated fingers and a mouse, then checks the direction they
 * report, where the knob sits and when the ring shows. The shared setup builds one floating stick
 * whose move callback fills a list of reports, and small helpers feed finger 1 and run a frame so
 * that the stick has handled the event before a test reads it. A press has to come first, because
 * it places the ring that later offsets are measured from. Positions go in as screen pixels with y
 * down, while directions come out with y up.
 */
#include <cmath>
#include <functional>

#include "support/UiTest.h"

namespace {

using engine::ui::Joystick;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;
using ui_test::ExpectVecNear;
using ui_test::UiTest;
namespace build = engine::ui::build;

// The shape of the match's extension: the ring shows up under the finger and hides on release.
class Floating : public Joystick {
public:
    std::function<void(bool)> onMove;
    bool on = true;  // the match switches the stick off between phases
    void Start() override {
        Joystick::Start();
        background->Object().SetActive(false);
    }
    void OnPointerDown(const PointerEventData& data) override {
        // A refused press returns before the base class hears of it, so the ring stays hidden, the
        // direction stays zero and no true is reported.
        if (!on) return;
        // The ring moves before the base class handles the press, because the base reads the press
        // offset from the ring at once. In the other order the first direction would be measured
        // from the ring's old place.
        background->anchoredPosition = ScreenPointToAnchoredPosition(data.position);
        background->Object().SetActive(true);
        Joystick::OnPointerDown(data);
        if (onMove) onMove(true);
    }
    // There is no check of the switch here, so a release is reported even when its press was
    // refused or the stick was switched off during the hold.
    void OnPointerUp(const PointerEventData& data) override {
        background->Object().SetActive(false);
        Joystick::OnPointerUp(data);
        if (onMove) onMove(false);
    }
};

class JoystickTest : public UiTest {
protected:
    void SetUp() override {
        auto& canvas = NewCanvas();
        stick = &build::CreateJoystick<Floating>(canvas.Object(), "Joystick", 300.0f, 120.0f);
        stick->onMove = [this](bool moving) { reports.push_back(moving); };
        Frame();
    }
    void Down(const glm::vec2& px) {
        In().TouchDown(1, px);
        Frame();
    }
    void Move(const glm::vec2& px) {
        In().TouchMove(1, px);
        Frame();
    }
    void Up(const glm::vec2& px) {
        In().TouchUp(1, px);
        Frame();
    }
    Floating* stick = nullptr;
    std::vector<bool> reports;
    const float radius = 150.0f;  // pixels: the ring is 300 units at one pixel per unit
    // At the default 1080 x 1920 screen the ring spans x 150 to 450 and y 1250 to 1550 around this
    // point, so it fits whole.
    const glm::vec2 press{300, 1400};
};

TEST_F(JoystickTest, RingAppearsUnderTheFingerAndHidesOnRelease) {
    EXPECT_FALSE(stick->background->Object().ActiveSelf()) << "hidden after the first run";
    Down(press);
    EXPECT_TRUE(stick->background->Object().ActiveSelf());
    ExpectVecNear(stick->background->ScreenPivot(), press);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "pressed on the ring's centre";
    Up(press);
    EXPECT_FALSE(stick->background->Object().ActiveSelf());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(JoystickTest, AxesFollowTheDragAndReturnToZeroOnRelease) {
    struct Step {
        const char* name;
        glm::vec2 offset;  // from the press, in pixels (y down)
        glm::vec2 input;
    };
    // Expected input is the offset divided by the radius, with y flipped: {-60, 45} gives -60/150
    // = -0.4 and -45/150 = -0.3. The last offset gives (2, 2), which is longer than 1 and is cut
    // to 0.70711 on both axes.
    const Step steps[] = {
        {"right by a radius", {150, 0}, {1, 0}},
        {"up by half a radius", {0, -75}, {0, 0.5f}},
        {"down-left", {-60, 45}, {-0.4f, -0.3f}},
        {"far right: cut to length 1", {600, 0}, {1, 0}},
        {"far up-right", {300, -300}, {0.70711f, 0.70711f}},
    };
    Down(press);
    // The steps share one hold, and the ring stays at the press point, so an offset does not build
    // on the step before it.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Move(press + s.offset);
        ExpectVecNear(stick->Direction(), s.input, 1e-4f);
        EXPECT_FLOAT_EQ(stick->Horizontal(), stick->Direction().x);
        EXPECT_FLOAT_EQ(stick->Vertical(), stick->Direction().y);
        // The knob sits at input times the ring radius (units), inside the ring.
        ExpectVecNear(stick->handle->anchoredPosition, s.input * radius * stick->handleRange, 1e-2f);
    }
    // The finger lifts far from the ring's centre, so the zeros below come from the release and
    // not from the finger's position.
    Up(press + glm::vec2(300, -300));
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(stick->handle->anchoredPosition, glm::vec2(0.0f));
}

// Game code that moves a finger in every frame (an autopilot does) feeds each move before the UI
// has read the last one: the stick still takes every move, one frame later.
class FingerInUpdate : public engine::core::Component {
public:
    std::function<void()> step;
    void Update() override {
        if (step) step();
    }
};

TEST_F(JoystickTest, AFingerMovedInEveryFrameIsFollowedInEveryFrame) {
    Down(press);
    auto* finger = Eng().CreateObject("Finger").AddComponent<FingerInUpdate>();
    int i = 0;
    glm::vec2 fedBefore(0.0f), fedNow(0.0f);
    // The lambda refers to locals of this test, so frames that run it must stay inside the test
    // body.
    finger->step = [&] {
        fedBefore = fedNow;
        const float a = 0.1f * static_cast<float>(i++);
        fedNow = 0.8f * glm::vec2(std::cos(a), std::sin(a));
        // The y is negated to turn the stick's upward axis into screen pixels. A length of 0.8
        // keeps the finger inside the ring, so the cut to length 1 plays no part.
        In().TouchMove(1, press + glm::vec2(fedNow.x, -fedNow.y) * radius);
    };
    for (int f = 0; f < 60; ++f) {
        Frame();
        // Frame 0 feeds the first move and has no earlier one to compare. After frame 1 the stick
        // should show that first move, (0.8, 0).
        if (f < 1) continue;
        SCOPED_TRACE(f);
        ExpectVecNear(stick->Direction(), fedBefore, 1e-3f);
    }
}

TEST_F(JoystickTest, DeadZoneAxisOptionsAndHandleRange) {
    struct Case {
        const char* name;
        float deadZone;
        engine::ui::AxisOptions axes;
        float handleRange;
        glm::vec2 offset;
        glm::vec2 input;
    };
    // {15, -15} is 0.1 on both axes, length 0.14, below the dead zone of 0.2. {45, 0} gives 0.3
    // and is passed on unchanged, not rescaled from the zone's edge. A handle range of 0.5 halves
    // the knob's travel to 75 units while the input stays 1.
    const Case cases[] = {
        {"inside the dead zone", 0.2f, engine::ui::AxisOptions::Both, 1.0f, {15, -15}, {0, 0}},
        {"just past it", 0.2f, engine::ui::AxisOptions::Both, 1.0f, {45, 0}, {0.3f, 0}},
        {"horizontal only", 0.0f, engine::ui::AxisOptions::Horizontal, 1.0f, {75, -75}, {0.5f, 0}},
        {"vertical only", 0.0f, engine::ui::AxisOptions::Vertical, 1.0f, {75, -75}, {0, 0.5f}},
        {"short knob travel", 0.0f, engine::ui::AxisOptions::Both, 0.5f, {150, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axes;
        stick->handleRange = c.handleRange;
        Down(press);
        Move(press + c.offset);
        ExpectVecNear(stick->Direction(), c.input, 1e-4f);
        ExpectVecNear(stick->handle->anchoredPosition, c.input * radius * c.handleRange, 1e-2f);
        Up(press);
    }
}

TEST_F(JoystickTest, APressRefusedByTheExtensionGivesNoInputButItsReleaseIsHeard) {
    stick->on = false;
    Down(press);
    Move(press + glm::vec2(150, 0));
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->background->Object().ActiveSelf());
    stick->on = true;  // switched on while the finger is still down
    Up(press);
    EXPECT_EQ(reports, (std::vector<bool>{false}));
}

TEST_F(JoystickTest, ScalesWithTheCanvas) {
    Screen(540, 960);  // half scale: the ring's radius is 75 pixels
    // This frame lets the canvas take up the new screen size before the press is measured.
    Frame();
    const glm::vec2 p{150, 700};
    Down(p);
    Move(p + glm::vec2(75, 0));
    ExpectVecNear(stick->Direction(), {1, 0}, 1e-4f);
    // anchored positions are canvas units
    ExpectVecNear(stick->handle->anchoredPosition, {150, 0}, 1e-2f);
}

TEST_F(JoystickTest, AFixedStickReadsThePressOffsetAtOnce) {
    auto& canvas = NewCanvas(1);
    auto& fixed = build::CreateJoystick<Joystick>(canvas.Object(), "Fixed", 300.0f, 120.0f);
    Frame();
    const glm::vec2 ring = fixed.background->ScreenPivot();
    // The press is 150 pixels below the centre, a full radius, so the direction is (0, -1) with no
    // move needed.
    In().MouseButton(0, true, ring + glm::vec2(0, 150));
    Frame();
    ExpectVecNear(fixed.Direction(), {0, -1}, 1e-4f);
    EXPECT_TRUE(fixed.IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "the canvas below never saw the press";
    In().MouseButton(0, false, ring);
    Frame();
    EXPECT_FALSE(fixed.IsHeld());
}

TEST_F(JoystickTest, TwoFingersDriveTwoControls) {
    auto& canvas = NewCanvas(2);
    int clicks = 0;
    auto& button = build::CreateButton(canvas.Object(), "Refresh", "R", {1, 1, 1, 1}, {200, 200});
    button.Object().GetComponent<RectTransform>()->anchoredPosition = {400, 800};
    button.onClick = [&] { ++clicks; };
    Frame();
    // Read after the frame above, once layout has placed the button: 400 right of and 800 above
    // the centre, at pixel {940, 160}, well clear of the stick.
    const glm::vec2 buttonPx = button.Object().GetComponent<RectTransform>()->GetScreenRect().Center();

    Down(press);
    Move(press + glm::vec2(150, 0));
    In().TouchDown(2, buttonPx);
    Frame();
    In().TouchUp(2, buttonPx);
    Frame();
    EXPECT_EQ(clicks, 1);
    // the stick kept its finger
    ExpectVecNear(stick->Direction(), {1, 0}, 1e-4f);
    Up(press);
}

}  // namespace
