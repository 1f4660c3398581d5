// In a frame nothing draws, canvases that take no pointers are laid out only when asked; the
// rest of the UI, and what any query answers, stays as in a drawn frame.
#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/render/Camera.h"
#include "support/UiTest.h"

namespace {

using engine::ui::Canvas;
using engine::ui::RectTransform;
using engine::ui::ScreenRect;
using ui_test::UiTest;
namespace build = engine::ui::build;

// Checks lazy layout with one small scene: a camera, a footballer, and a badge canvas pinned to
// him that takes no pointers. The fixture builds the scene and keeps pointers to the footballer,
// the badge and a nested, scaled element whose rectangle is the thing measured. Each test sets the
// drawn flag before it runs a frame, then looks at whether the badge is stale, and only then asks
// for geometry, because asking lays the badge out. DrawnRect() gives the reference answer by
// laying out with drawing on.
class UndrawnLayoutTest : public UiTest {
protected:
    UndrawnLayoutTest() {
        Eng().CreateObject("Camera").AddComponent<engine::render::Camera>();
        footballer = &Eng().CreateObject("Footballer");
        footballer->GetTransform().SetPosition({1, 0, 10});
        auto& badgeObj = Eng().CreateObject("Badge", footballer);
        badge = badgeObj.AddComponent<Canvas>();
        badge->mode = engine::ui::CanvasMode::WorldPoint;
        badge->takesPointers = false;
        badge->worldRectSize = {120, 60};
        // The disc has the canvas's own 120 by 60, and the level sits inside it, so the measured
        // rectangle depends on a chain of parents and not on the canvas alone.
        auto& disc = build::CreateImage(badgeObj, "Disc", {1, 1, 0, 1}, {}, {120, 60});
        auto& level = build::CreateImage(disc.Object(), "Level", {1, 0, 0, 1}, {}, {40, 30});
        // With this scale the level's 40 by 30 covers 60 by 45 in its parent's units, so a layout
        // on demand that forgot the scale would give another rectangle.
        level.Object().GetTransform().SetLocalScale({1.5f, 1.5f, 1});
        rect = level.Object().GetComponent<RectTransform>();
    }

    void Drawn(bool drawn) { Eng().Service<engine::render::FrameDrawing>().drawn = drawn; }
    // Where a drawn frame puts the level's rectangle with things as they are now.
    ScreenRect DrawnRect() {
        // The flag has to be on before Layout(), or the badge would be left out of it. Afterwards
        // the flag is off whatever it was before, and the badge stays up to date until the next
        // undrawn frame.
        Drawn(true);
        Ui().Layout();
        const ScreenRect r = rect->GetScreenRect();
        Drawn(false);
        return r;
    }

    engine::core::SceneObject* footballer = nullptr;
    Canvas* badge = nullptr;
    RectTransform* rect = nullptr;
};

// The corners are compared exactly, with no tolerance: both ways of laying out must arrive at the
// same floats.
void ExpectSameRect(const ScreenRect& a, const ScreenRect& b) {
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
}

TEST_F(UndrawnLayoutTest, ABadgeIsLaidOutOnlyWhenAskedAndThenWhereADrawnFrameWouldPutIt) {
    Drawn(false);
    Frame();
    EXPECT_TRUE(badge->IsStale());
    // LaidOutFrame() has to be a plain read of the last layout. The queries listed in the next
    // test would lay the badge out themselves and make this check fail.
    EXPECT_FALSE(rect->LaidOutFrame().valid) << "an undrawn frame laid the badge out";
    EXPECT_EQ(Ui().DrawEntryCount(), 0u);

    // Asked before DrawnRect() runs, since that lays everything out and would hide a query that
    // did not do its own work.
    const ScreenRect asked = rect->GetScreenRect();
    EXPECT_FALSE(badge->IsStale());
    EXPECT_TRUE(rect->IsLaidOut());
    ExpectSameRect(asked, DrawnRect());

    // Every undrawn frame leaves it stale again, so it follows its footballer.
    footballer->GetTransform().SetPosition({-2, 0, 10});
    // The query above left the badge up to date, so this frame is needed to make it stale before
    // the new position can show.
    Frame();
    EXPECT_TRUE(badge->IsStale());
    const ScreenRect moved = rect->GetScreenRect();
    // The footballer went from x 1 to x -2, so the badge must land further left. This also rules
    // out an old rectangle being returned twice.
    EXPECT_LT(moved.Center().x, asked.Center().x);
    ExpectSameRect(moved, DrawnRect());
}

TEST_F(UndrawnLayoutTest, EveryQueryOfTheCanvasOrItsElementsBringsItUpToDate) {
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    // Only here to receive ScreenToLocal()'s result. The lambdas hold it by reference, so it must
    // outlive the table; its value is not checked.
    glm::vec2 local;
    const Case cases[] = {
        {"is laid out", [&] { (void)rect->IsLaidOut(); }},
        {"frame", [&] { (void)rect->Frame(); }},
        {"size", [&] { (void)rect->Size(); }},
        {"screen rect", [&] { (void)rect->GetScreenRect(); }},
        {"screen pivot", [&] { (void)rect->ScreenPivot(); }},
        {"contains a point",
         [&] {
             (void)rect->ContainsScreenPoint({540, 960});
         }},
        {"screen to local",
         [&] {
             (void)rect->ScreenToLocal({540, 960}, local);
         }},
        {"anchored position at a point",
         [&] {
             (void)rect->AnchoredPositionAt({540, 960});
         }},
        {"element's scale factor", [&] { (void)rect->ScaleFactor(); }},
        {"refresh", [&] { rect->Refresh(); }},
        {"canvas's scale factor", [&] { (void)badge->ScaleFactor(); }},
        {"canvas's root frame", [&] { (void)badge->RootFrame(); }},
        {"canvas's view depth", [&] { (void)badge->ViewDepth(); }},
    };
    Drawn(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        // The previous case's query left the badge up to date. If this frame did not make it stale
        // again, the next query would pass without doing anything, so the test stops here.
        ASSERT_TRUE(badge->IsStale());
        c.ask();
        EXPECT_FALSE(badge->IsStale());
        EXPECT_TRUE(rect->LaidOutFrame().valid);
    }
}

TEST_F(UndrawnLayoutTest, OnlyCanvasesThatTakeNoPointersAreLeftAndTheyTakeNoneDrawnOrNot) {
    // Three buttons on one spot: a screen canvas's, a world-point canvas's that takes pointers,
    // and one on top of both whose canvas takes none.
    auto& screen = NewCanvas(0);
    auto& screenButton = build::CreateButton(screen.Object(), "Screen", "S", {0, 1, 0, 1});
    auto& worldObj = Eng().CreateObject("Tag", footballer);
    auto* world = worldObj.AddComponent<Canvas>();
    world->mode = engine::ui::CanvasMode::WorldPoint;
    world->worldRectSize = {200, 200};
    auto& worldButton = build::CreateButton(worldObj, "World", "W", {0, 0, 1, 1});
    worldButton.Object().GetComponent<RectTransform>()->SetAnchor({0.5f, 0.5f}, {200, 200});
    auto& deaf = NewCanvas(5);
    deaf.takesPointers = false;
    auto& deafButton = build::CreateButton(deaf.Object(), "Deaf", "D", {1, 0, 0, 1});
    int clicks[3] = {};
    screenButton.onClick = [&] { ++clicks[0]; };
    worldButton.onClick = [&] { ++clicks[1]; };
    deafButton.onClick = [&] { ++clicks[2]; };

    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "undrawn");
        Drawn(drawn);
        Frame();
        EXPECT_FALSE(screen.IsStale());
        EXPECT_FALSE(world->IsStale());
        // The expected value flips with the pass: not stale when drawn, stale when undrawn. The
        // two canvases above that take pointers must be up to date in both.
        EXPECT_EQ(deaf.IsStale(), !drawn);
        EXPECT_EQ(badge->IsStale(), !drawn);

        const glm::vec2 onWorld =
            worldButton.Object().GetComponent<RectTransform>()->GetScreenRect().Center();
        const glm::vec2 onScreen =
            screenButton.Object().GetComponent<RectTransform>()->GetScreenRect().Center();
        EXPECT_EQ(Ui().Raycast(onScreen), screenButton.Object().GetComponent<engine::ui::Graphic>())
            << "the deaf canvas on top took the hit";
        // Both passes share the counters, so without this the undrawn pass would start with the
        // clicks of the drawn one.
        std::fill(std::begin(clicks), std::end(clicks), 0);
        FingerTap(onScreen);
        EXPECT_EQ(clicks[0], 1);
        EXPECT_EQ(clicks[2], 0);
        // Off the screen canvas's button, on the world-point one's.
        const glm::vec2 worldOnly = onWorld + glm::vec2(0, 90);
        // The screen canvas wins where the buttons overlap, as the raycast showed, so the second
        // tap means something only if it misses that button.
        ASSERT_FALSE(screenButton.Object().GetComponent<RectTransform>()->ContainsScreenPoint(worldOnly));
        FingerTap(worldOnly);
        // Counted over both taps of this pass, so exactly 1 also means that the first tap did not
        // go through to the world-point button.
        EXPECT_EQ(clicks[1], 1);
    }
}

}  // namespace
