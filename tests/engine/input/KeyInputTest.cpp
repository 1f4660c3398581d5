/*
 * Checks how presses and releases on the engine's KeyInput service turn into per-frame answers. A
 * test feeds events, runs one engine tick through Frame, then queries; before that tick a feed
 * does not show. The Presses tests run one body for a key and for a pad button, reached through
 * the callables of a table row, while the last test checks that different keys and buttons do not
 * leak into one another.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/input/KeyInput.h"
#include "support/TestSupport.h"

namespace {

using engine::input::Key;
using engine::input::KeyInput;
using engine::input::PadButton;

// Queries between two Ticks read the frame that just ran; feeds go to the next one.
class KeyInputTest : public testing_support::HeadlessTest {
protected:
    KeyInput& In() { return Eng().Service<KeyInput>(); }
    void Frame() { Eng().Tick(1.0f / 60.0f); }
};

// A key and a pad button go through the same frames; each case reads one of them.
struct PressCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // letters, digits and underscores.
    const char* name;
    std::function<void(KeyInput&, bool down)> feed;
    // held is the lasting state; down and up are edges that last one frame.
    std::function<bool(const KeyInput&)> held, down, up;
};

class Presses : public KeyInputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, DownForOneFrameThenHeldThenUpForOneFrame) {
    const PressCase& c = GetParam();
    c.feed(In(), true);
    EXPECT_FALSE(c.held(In())) << "a feed belongs to the next frame";
    Frame();
    EXPECT_TRUE(c.down(In()));
    EXPECT_TRUE(c.held(In()));
    EXPECT_FALSE(c.up(In()));
    Frame();
    EXPECT_FALSE(c.down(In()));
    EXPECT_TRUE(c.held(In()));
    c.feed(In(), false);
    Frame();
    EXPECT_TRUE(c.up(In()));
    EXPECT_FALSE(c.held(In()));
    // Nothing is fed for this tick: the up edge has to clear by itself.
    Frame();
    EXPECT_FALSE(c.up(In()));
}

TEST_P(Presses, ATapBetweenTwoFramesIsHeldForOneFrameBeforeItsRelease) {
    const PressCase& c = GetParam();
    c.feed(In(), true);
    // Both events precede one tick. The press shows in the first frame and the release waits for
    // the second, so a quick tap is not lost.
    c.feed(In(), false);
    Frame();
    EXPECT_TRUE(c.down(In()));
    EXPECT_TRUE(c.held(In()));
    EXPECT_FALSE(c.up(In()));
    Frame();
    EXPECT_TRUE(c.up(In()));
    EXPECT_FALSE(c.held(In()));
}

TEST_P(Presses, ReleaseAllLetsGoOfWhatIsHeld) {
    const PressCase& c = GetParam();
    c.feed(In(), true);
    Frame();
    // Works like a feed: the release shows after the next tick, with its up edge.
    In().ReleaseAll();
    Frame();
    EXPECT_FALSE(c.held(In()));
    EXPECT_TRUE(c.up(In()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Presses,
    ::testing::Values(PressCase{"key", [](KeyInput& in, bool d) { in.KeyEvent(Key::Space, d); },
                                [](const KeyInput& in) { return in.GetKey(Key::Space); },
                                [](const KeyInput& in) { return in.GetKeyDown(Key::Space); },
                                [](const KeyInput& in) { return in.GetKeyUp(Key::Space); }},
                      PressCase{"pad_button",
                                [](KeyInput& in, bool d) { in.PadButtonEvent(PadButton::South, d); },
                                [](const KeyInput& in) { return in.GetPadButton(PadButton::South); },
                                [](const KeyInput& in) { return in.GetPadButtonDown(PadButton::South); },
                                [](const KeyInput& in) { return in.GetPadButtonUp(PadButton::South); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(KeyInputTest, AKeyAndAPadButtonAreTheirOwn) {
    In().KeyEvent(Key::Enter, true);
    Frame();
    EXPECT_TRUE(In().GetKey(Key::Enter));
    EXPECT_FALSE(In().GetKey(Key::Space));
    EXPECT_FALSE(In().GetPadButton(PadButton::South));
    In().PadButtonEvent(PadButton::East, true);
    // A press and a release on different devices share one tick, and neither delays the other.
    In().KeyEvent(Key::Enter, false);
    Frame();
    EXPECT_TRUE(In().GetPadButtonDown(PadButton::East));
    EXPECT_FALSE(In().GetPadButtonUp(PadButton::South));
    EXPECT_TRUE(In().GetKeyUp(Key::Enter));
    EXPECT_FALSE(In().GetKeyUp(Key::Space));
}

}  // namespace
