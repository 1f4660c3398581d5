/*
 * Checks the PointerInput service, which merges mouse and touch into one primary button and
 * position while also keeping the real mouse and the single fingers apart. Tests feed events
 * directly, or as SDL events through HandleSdlEvent, then run a tick with Frame before they query.
 * The order matters: a feed shows in a later frame, and what one frame reports depends on what was
 * fed since the tick before it. The SDL tests also cover the conversion to drawable pixels.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/input/PointerInput.h"
#include "engine/input/SdlInput.h"
#include "support/TestSupport.h"

namespace {

using engine::input::PointerInput;
using engine::input::TouchPhase;

// Queries between two Ticks read the frame that just ran; feeds go to the next one.
class PointerInputTest : public testing_support::HeadlessTest {
protected:
    PointerInput& In() { return Eng().Service<PointerInput>(); }
    void Frame() { Eng().Tick(1.0f / 60.0f); }
};

TEST_F(PointerInputTest, MousePressIsDownForOneFrameThenHeldThenUpForOneFrame) {
    In().MouseButton(0, true, {10, 20});
    EXPECT_FALSE(In().GetMouseButtonDown(0)) << "a feed belongs to the next frame";
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().GetMouseButton(0));
    EXPECT_EQ(In().MousePosition(), glm::vec2(10, 20));
    Frame();
    EXPECT_FALSE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().GetMouseButton(0));
    In().MouseButton(0, false, {12, 22});
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    EXPECT_FALSE(In().GetMouseButton(0));
    Frame();
    EXPECT_FALSE(In().GetMouseButtonUp(0));
}

TEST_F(PointerInputTest, TapBetweenTwoFramesIsHeldOnceBeforeItsRelease) {
    In().MouseButton(0, true, {5, 5});
    // The release is put off by a frame because press and release arrived before the same tick;
    // otherwise code polling once a frame would miss the tap.
    In().MouseButton(0, false, {5, 5});
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().GetMouseButton(0));
    EXPECT_FALSE(In().GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    EXPECT_FALSE(In().GetMouseButton(0));
}

TEST_F(PointerInputTest, FirstFingerIsThePrimaryButtonAndMovesTheMousePosition) {
    // Parks the mouse away from the finger, so the merged position (100, 200) and the real one (1,
    // 1) can be told apart.
    In().MouseMove({1, 1});
    In().TouchDown(1001, {100, 200});
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().PrimaryIsTouch());
    EXPECT_EQ(In().MousePosition(), glm::vec2(100, 200));
    EXPECT_EQ(In().RealMousePosition(), glm::vec2(1, 1));

    // A second finger neither presses again nor takes over the position.
    In().TouchDown(1002, {300, 300});
    // Only the first finger moves here, so (110, 190) shows that it still owns the position
    // although finger 1002 landed later.
    In().TouchMove(1001, {110, 190});
    Frame();
    EXPECT_FALSE(In().GetMouseButtonDown(0));
    EXPECT_EQ(In().TouchCount(), 2);
    EXPECT_EQ(In().MousePosition(), glm::vec2(110, 190));

    // Lifting the second finger leaves the primary held; lifting the first releases it.
    In().TouchUp(1002, {300, 300});
    Frame();
    EXPECT_TRUE(In().GetMouseButton(0));
    In().TouchUp(1001, {110, 190});
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
}

TEST_F(PointerInputTest, TheRealMouseButtonIsTheMousesAloneAndGoesDownHeldUp) {
    // No mouse event has been fed yet, so whatever the real mouse queries report here could only
    // have leaked in from the finger.
    In().TouchDown(1, {40, 40});
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0)) << "the finger is the primary button";
    EXPECT_FALSE(In().RealMouseDown()) << "but not the real mouse";
    EXPECT_FALSE(In().RealMouseHeld());
    In().TouchUp(1, {40, 40});
    Frame();
    // The finger's release must not show up as a mouse release either.
    EXPECT_FALSE(In().RealMouseUp());

    In().MouseButton(0, true, {10, 10});
    Frame();
    EXPECT_TRUE(In().RealMouseDown());
    EXPECT_TRUE(In().RealMouseHeld());
    EXPECT_FALSE(In().RealMouseUp());
    Frame();
    EXPECT_FALSE(In().RealMouseDown());
    EXPECT_TRUE(In().RealMouseHeld());
    In().MouseButton(0, false, {10, 10});
    Frame();
    EXPECT_TRUE(In().RealMouseUp());
    EXPECT_FALSE(In().RealMouseHeld());
    Frame();
    EXPECT_FALSE(In().RealMouseUp());
}

TEST_F(PointerInputTest, TouchPhasesAndDeltaFollowTheFinger) {
    In().TouchDown(7, {50, 50});
    Frame();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
    // The id handed out is a small number starting at 0, not the 7 that was fed.
    EXPECT_EQ(In().GetTouch(0).fingerId, 0);

    In().TouchMove(7, {60, 50});
    // Two moves before one tick add up. The delta runs from the position shown last frame: (65,
    // 45) - (50, 50) = (15, -5).
    In().TouchMove(7, {65, 45});
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(In().GetTouch(0).deltaPosition, glm::vec2(15, -5));

    // With no move fed, the finger stays in the list as Stationary and its delta goes back to
    // zero.
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(In().GetTouch(0).deltaPosition, glm::vec2(0, 0));

    In().TouchUp(7, {65, 45});
    Frame();
    ASSERT_EQ(In().TouchCount(), 1) << "an ended touch is still counted in its last frame";
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch leaves the list one tick after its Ended frame.
    Frame();
    EXPECT_EQ(In().TouchCount(), 0);
}

// A finger moved in every frame by code that runs inside the frame (an autopilot, say) feeds its
// next move before the UI of that frame has read the last one; neither may be lost.
TEST_F(PointerInputTest, MovesFedBeforeTheLastOneWasReadAreKept) {
    In().TouchDown(7, {50, 50});
    In().TouchMove(7, {60, 50});  // fed with the press: shows one frame later
    Frame();
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(In().GetTouch(0).position, glm::vec2(50, 50)) << "the press is seen where it landed";

    In().TouchMove(7, {70, 50});  // fed inside the frame, before anything read the first move
    EXPECT_EQ(In().GetTouch(0).position, glm::vec2(50, 50)) << "a feed belongs to a later frame";
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(In().GetTouch(0).position, glm::vec2(70, 50)) << "moves fed for one frame coalesce";
    // Measured from the last position shown, 70 - 50 = 20. The move to 60 never had a frame of its
    // own, so its 10 units are included here.
    EXPECT_EQ(In().GetTouch(0).deltaPosition, glm::vec2(20, 0));

    // One move per frame, each fed in the frame before it shows: every frame sees its own.
    for (int i = 1; i <= 4; ++i) {
        In().TouchMove(7, {70.0f + 5.0f * static_cast<float>(i), 50});
        // The move just fed must not show yet: with i = 1 the finger is fed 75 and still reads 70.
        EXPECT_EQ(In().GetTouch(0).position, glm::vec2(70.0f + 5.0f * static_cast<float>(i - 1), 50));
        Frame();
        EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Moved) << "move " << i;
        EXPECT_EQ(In().GetTouch(0).deltaPosition, glm::vec2(5, 0)) << "move " << i;
    }

    In().TouchMove(7, {100, 60});
    // A release does not wait behind a move as it does behind a press: both show in one frame, as
    // Ended at the moved position.
    In().TouchUp(7, {100, 60});
    Frame();
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(In().GetTouch(0).position, glm::vec2(100, 60)) << "the release carries the last move";
}

TEST_F(PointerInputTest, FingerIdsAreTheLowestFreeOnes) {
    In().TouchDown(500, {0, 0});
    In().TouchDown(501, {0, 0});
    Frame();
    engine::input::Touch t;
    // FindTouch looks up by the handed-out id, so 1 is the finger fed as 501.
    ASSERT_TRUE(In().FindTouch(1, t));
    In().TouchUp(500, {0, 0});
    // The first tick shows finger 500 as Ended, the second drops it. Finger 501 stays down and
    // keeps id 1, which leaves 0 as the lowest free id for 502.
    Frame();
    Frame();
    In().TouchDown(502, {9, 9});
    Frame();
    ASSERT_TRUE(In().FindTouch(0, t)) << "id 0 was freed and is given out again";
    EXPECT_EQ(t.position, glm::vec2(9, 9));
    EXPECT_EQ(t.phase, TouchPhase::Began);
}

TEST_F(PointerInputTest, ReleaseAllLiftsButtonsAndFingers) {
    In().MouseButton(0, true, {0, 0});
    In().TouchDown(3, {1, 1});
    Frame();
    // One call lifts both the mouse and the finger. Reading touch 0 after the tick still works
    // because an ended touch stays listed for that frame.
    In().ReleaseAll();
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
}

// ---------------------------------------------------------------- SDL feed

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// x and y are fractions of the window, from 0 to 1, as SDL reports fingers. The finger id is
// fixed, so an up event built here matches an earlier down.
SDL_Event finger(Uint32 type, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = 42;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(PointerInputTest, SdlMouseIsScaledFromWindowPointsToDrawablePixels) {
    // The drawable is twice the window on both axes, so (100, 50) in points becomes (200, 100) in
    // pixels.
    const glm::vec2 window(400, 800), drawable(800, 1600);
    EXPECT_TRUE(
        engine::input::HandleSdlEvent(In(), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), window, drawable));
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_EQ(In().MousePosition(), glm::vec2(200, 100));
}

TEST_F(PointerInputTest, SdlFingersAreNormalisedAndMadeUpEventsAreDropped) {
    // Window and drawable are the same size, so only the finger fractions are scaled: 0.25 * 1000
    // = 250 and 0.75 * 2000 = 1500.
    const glm::vec2 size(1000, 2000);
    // SDL's mouse copy of a touch, and its touch copy of the mouse, must not count twice.
    EXPECT_FALSE(engine::input::HandleSdlEvent(
        In(), mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), size, size));
    EXPECT_FALSE(engine::input::HandleSdlEvent(In(), finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
                                               size, size));
    EXPECT_TRUE(engine::input::HandleSdlEvent(In(), finger(SDL_FINGERDOWN, 0.25f, 0.75f), size, size));
    Frame();
    // A count of one shows that the dropped events left no touch behind.
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).position, glm::vec2(250, 1500));
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(engine::input::HandleSdlEvent(In(), finger(SDL_FINGERUP, 0.25f, 0.75f), size, size));
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
}

}  // namespace
