// The formation board and its drag and drop, driven through pointer presses on the menu camera.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/FootballerLimbs.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/menu/TeamScreen.h"
#include "game/progress/GameData.h"
#include "support/MenuBoardTest.h"

namespace {

using game::formation::FormationDummyPlayer;
using game::formation::PlayerStand;
using game::progress::Formation;

// Drives the board as a player would and records what it reports through its two callbacks.
// Figures come from the scene's object pool, so the tests can also check that used-up figures go
// back there.
class FormationBoardTest : public testing_support::MenuBoardTest {
protected:
    // The five pools have to be registered before anything is spawned, because both spawn() and
    // the merge callback draw from them by name. The suffix counts from 0 while levels count from
    // 1, so a level 3 figure comes from "DummyPlayer_2".
    void SetUp() override {
        BuildBoard();
        auto* pooler = game::foundation::ObjectPooler::SceneInstance();
        for (int i = 0; i < 5; ++i) {
            pooler->AddNewPool({"DummyPlayer_" + std::to_string(i),
                                game::foundation::ResourcesPooler::Instance().GetDummyPlayer(i), 1});
        }
        // The first callback has to put the merged figure on the stand itself. The second takes a
        // snapshot of the formation at the moment of the call, so a snapshot also reveals whether
        // the board reported too early.
        Board().Init(
            game::formation::GridCalcs::Game(), _data,
            [this](PlayerStand& stand, std::int32_t level) {
                merges.push_back({stand.Index(), level});
                stand.SetPlayer(spawn(level));
            },
            [this] { changes.push_back(Board().GetFormation()); }, false);
        // The drag lives on the Team screen's object; the screen itself is not needed here.
        Parts().screen->Object().SetActive(true);
        Steps(1);
    }

    // Takes levels 1 to 5, as SetUp registers no pool for other values. Each figure gets its own
    // player index, and its level is set again through the stats because the pool name alone does
    // not carry it to the figure.
    FormationDummyPlayer* spawn(int level) {
        auto* f = game::foundation::ObjectPooler::SceneInstance()->SpawnFromPool<FormationDummyPlayer>(
            "DummyPlayer_" + std::to_string(level - 1), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr,
            true);
        game::progress::PlayerStats stats;
        stats.Level = level;
        f->SetPlayer(_nextIndex++, stats);
        return f;
    }
    // Puts a figure on a stand directly, without a drag. This fires neither callback, so tests can
    // set up a board and still count from an empty list of changes.
    FormationDummyPlayer* place(int level, int column, int row) {
        FormationDummyPlayer* f = spawn(level);
        StandAt(column, row)->SetPlayer(f);
        return f;
    }
    game::formation::DragDropSystem& drag() { return *Parts().dragDrop; }

    // One call of the merge callback: the index of the stand that received the drop, and the level
    // of the new figure rather than that of the two used up.
    struct Merge {
        int stand;
        int level;
    };
    std::vector<Merge> merges;
    // Each entry is the whole formation as it stood when the change was reported, not just the
    // slot that differed.
    std::vector<Formation> changes;

private:
    game::progress::GameData _data;
    int _nextIndex = 0;
};

// A stand's index equals the position of its cell in the allowed list, and its place comes from
// the grid with the height raised to 0.5. The drag parameters checked at the end are those the
// board passed on during Init in SetUp.
TEST_F(FormationBoardTest, StandsLieOnTheAllowedCellsAtHalfAUnitAndTheDragIsConfigured) {
    game::progress::GameData data;
    const auto& cells = data.AllowedCoordinates();
    ASSERT_EQ(Board().stands.size(), cells.size());
    const auto grid = game::formation::GridCalcs::Game();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        PlayerStand* s = Board().stands[i].Get();
        EXPECT_EQ(s->Index(), static_cast<int>(i));
        EXPECT_EQ(s->Coordinates(), cells[i]);
        const glm::vec3 cell = grid.GetPosition(static_cast<int>(cells[i].x), static_cast<int>(cells[i].y));
        EXPECT_FLOAT_EQ(s->GetTransform().LocalPosition().x, cell.x);
        EXPECT_FLOAT_EQ(s->GetTransform().LocalPosition().y, 0.5f);
        EXPECT_FLOAT_EQ(s->GetTransform().LocalPosition().z, cell.z);
    }
    const auto& p = drag().Params();
    EXPECT_EQ(p.GroundLayer, game::foundation::GameLayers::StadiumLimits);
    EXPECT_EQ(p.ItemLayerMask, game::foundation::GameLayers::DummyPlayer);
    EXPECT_EQ(p.StandLayerMask, game::foundation::GameLayers::PlayerStand);
    EXPECT_FLOAT_EQ(p.SelectedItemYOffsetDistance, 2.0f);
    EXPECT_FLOAT_EQ(p.ItemDetectionRadius, 2.0f);
}

// A zero local position means the figure is back at the origin of its stand. A drop that alters
// nothing must stay silent, or listeners would handle a formation that is the same as before.
TEST_F(FormationBoardTest, DropOnItsOwnStandSnapsBackAndReportsNoChange) {
    FormationDummyPlayer* f = place(2, 3, 2);
    DragCell(3, 2, 3, 2);
    EXPECT_EQ(FigureAt(3, 2), f);
    EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(drag().IsDragging());
}

TEST_F(FormationBoardTest, TwoLevelTwoFootballersMergeIntoALevelThreeOnTheTarget) {
    FormationDummyPlayer* a = place(2, 1, 0);
    FormationDummyPlayer* b = place(2, 2, 0);
    // Counted after both figures were taken out, so a rise of exactly two proves that both went
    // back and that the level 3 figure did not come from this pool.
    const std::size_t idleBefore = Idle(2);
    DragCell(1, 0, 2, 0);
    EXPECT_EQ(Idle(2), idleBefore + 2) << "both level-2 figures back in their pool";
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_FALSE(b->Object().ActiveSelf());
    EXPECT_TRUE(StandAt(1, 0)->IsEmpty());
    ASSERT_NE(FigureAt(2, 0), nullptr);
    EXPECT_EQ(FigureAt(2, 0)->Level(), 3);
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_EQ(merges[0].stand, StandAt(2, 0)->Index());
    EXPECT_EQ(merges[0].level, 3);
    // The merge callback has to run before the change callback. In the other order the snapshot
    // would lack the level 3 figure, as it is the merge callback that spawns it.
    ASSERT_EQ(changes.size(), 1u) << "one change, after the new footballer is on the board";
    ASSERT_EQ(changes[0].size(), 1u);
    EXPECT_EQ(changes[0][0]->Player->Level, 3);
    EXPECT_EQ(changes[0][0]->Column, 2);
    EXPECT_EQ(changes[0][0]->Row, 0);
}

// Merging needs equal levels below 5. Every other drop exchanges the contents of the two stands,
// and moving onto an empty stand is the same exchange with nothing coming back.
TEST_F(FormationBoardTest, DropsSwapOrMoveWhenLevelsDifferOrAreAtTheTop) {
    struct Case {
        const char* what;
        int dragged;
        int target;  // 0: an empty stand
    };
    const Case cases[] = {
        {"level 5 on level 5 only swaps", 5, 5},
        {"level 1 on level 3 swaps", 1, 3},
        {"level 4 on level 2 swaps", 4, 2},
        {"onto an empty stand moves", 1, 0},
    };
    // The cases use columns 1, 3, 5 and 7, so figures left over from earlier cases never stand in
    // the way of the next drag.
    int column = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the changes are cleared for each case. The merges list is left to run on, so a
        // merge in one case would also fail the cases after it.
        changes.clear();
        FormationDummyPlayer* d = place(c.dragged, column, 1);
        FormationDummyPlayer* t = c.target ? place(c.target, column, 3) : nullptr;
        DragCell(column, 1, column, 3);
        EXPECT_EQ(FigureAt(column, 3), d);
        EXPECT_EQ(d->Stand(), StandAt(column, 3));
        // For the empty target t is null, so this line then checks that the stand the figure left
        // is empty.
        EXPECT_EQ(FigureAt(column, 1), t);
        if (t) {
            EXPECT_EQ(t->Stand(), StandAt(column, 1));
        }
        EXPECT_EQ(d->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(merges.empty());
        EXPECT_EQ(changes.size(), 1u);
        column += 2;
    }
}

// The figure at column 1, row 4 is placed second but listed first, as its cell comes earlier in
// the allowed list. A saved formation therefore does not depend on the order in which the player
// placed the figures.
TEST_F(FormationBoardTest, FormationFollowsTheOrderOfTheCellsNotOfPlacing) {
    place(3, 3, 1);
    place(1, 1, 4);
    const Formation f = Board().GetFormation();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0]->Column, 1);
    EXPECT_EQ(f[0]->Row, 4);
    EXPECT_EQ(f[0]->Player->Level, 1);
    EXPECT_EQ(f[1]->Column, 3);
    EXPECT_EQ(f[1]->Row, 1);
    EXPECT_EQ(f[1]->Player->Level, 3);
}

TEST_F(FormationBoardTest, StandsBeyondTheAllowedCellsAreSwitchedOffAndNeverFilled) {
    // Two more stand objects than cells.
    for (int i = 0; i < 2; ++i) {
        // The extras share the parent of the existing stands and are appended at the end, so they
        // get positions 40 and 41, just past the last allowed cell.
        auto& extra = Eng().CreateObject("Extra" + std::to_string(i), Board().stands[0]->Object().Parent());
        game::scenes::MakeBoardStand(extra);
        Board().stands.emplace_back(extra.GetComponent<PlayerStand>());
    }
    game::progress::GameData data;
    // Init runs a second time on the same board and has to cope with the longer list and with null
    // callbacks.
    Board().Init(game::formation::GridCalcs::Game(), data, nullptr, nullptr, false);
    for (std::size_t i = 0; i < Board().stands.size(); ++i)
        EXPECT_EQ(Board().stands[i]->Object().ActiveSelf(), i < 40) << "stand " << i;
    for (auto& s : Board().stands) {
        if (s->Object().ActiveSelf()) s->SetPlayer(spawn(1));
    }
    // The two extra stands are still empty here, so a null result shows that the search passes
    // over inactive stands instead of offering one of them.
    EXPECT_EQ(Board().GetFirstEmpty(), nullptr);
}

// Columns are 3.05 units apart, so a press at 0.40 of the way is 1.22 units from the left figure
// and 1.83 from the right. Both lie within the detection radius of 2, which means that distance
// has to decide rather than the first figure found.
TEST_F(FormationBoardTest, APressPicksTheFigureNearerToTheGroundPoint) {
    FormationDummyPlayer* left = place(1, 1, 0);
    FormationDummyPlayer* right = place(1, 2, 0);
    const glm::vec3 a = GroundAt(1, 0), b = GroundAt(2, 0);
    struct Case {
        const char* what;
        float along;  // from a toward b
        FormationDummyPlayer* picked;
    };
    const Case cases[] = {{"nearer the left one", 0.40f, left}, {"nearer the right one", 0.60f, right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 px = ScreenOf(a + (b - a) * c.along);
        Press(px);
        EXPECT_EQ(drag().selected.Get(), c.picked);
        Release(px);
        EXPECT_FALSE(drag().IsDragging());
    }
}

TEST_F(FormationBoardTest, HeldFigureFloatsTowardTheCameraTwoUnitsFromTheGroundPoint) {
    FormationDummyPlayer* f = place(1, 4, 2);
    Press(ScreenOf(GroundAt(4, 2)));
    // The offset of 0.4 keeps the target off the centre of the cell, so a figure that snapped to
    // cells while held would miss the expected point.
    const glm::vec3 target = GroundAt(5, 2) + glm::vec3(0.4f, 0.0f, 0.0f);
    // A held figure covers a limited distance per call, so it takes a run of frames at the same
    // pointer position to arrive.
    for (int i = 0; i < 30; ++i) MoveTo(ScreenOf(target));
    const glm::vec3 camera = engine::render::Camera::Main()->GetTransform().Position();
    // The point lies on the line from the ground point to the camera, so the figure stays under
    // the pointer on screen while it is lifted. The 2.0 is the SelectedItemYOffsetDistance that
    // the board configures.
    const glm::vec3 expected = target + glm::normalize(camera - target) * 2.0f;
    EXPECT_LT(glm::distance(f->GetTransform().Position(), expected), 0.05f);
    Release(ScreenOf(target));
}

// At 0.58 of the 3.05 unit gap the release is about 1.77 units from column 3 and 1.28 from column
// 4. Both stands are within the radius of 2 and the nearer one wins.
TEST_F(FormationBoardTest, ReleaseBetweenTwoStandsGoesToTheStandNearerTheGroundPoint) {
    FormationDummyPlayer* f = place(1, 1, 2);
    const glm::vec3 a = GroundAt(3, 2), b = GroundAt(4, 2);
    Drag(ScreenOf(GroundAt(1, 2)), ScreenOf(a + (b - a) * 0.58f));
    EXPECT_EQ(FigureAt(4, 2), f);
    EXPECT_TRUE(StandAt(1, 2)->IsEmpty());
    EXPECT_TRUE(StandAt(3, 2)->IsEmpty());
}

TEST_F(FormationBoardTest, ReleaseFarFromEveryStandSendsTheFigureBackAndTheNextPressPicksAnew) {
    FormationDummyPlayer* f = place(2, 6, 1);
    // Far up the pitch, in the opponent's half: ground, but no stand within reach.
    Drag(ScreenOf(GroundAt(6, 1)), ScreenOf(glm::vec3(0.0f, 0.0f, 12.0f)));
    EXPECT_EQ(FigureAt(6, 1), f);
    EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(drag().IsDragging());
    EXPECT_TRUE(changes.empty());
    // The failed drop must also clear the selection. Pressing the same cell again shows that the
    // figure is back within reach and that no state of the old drag blocks a new one.
    Press(ScreenOf(GroundAt(6, 1)));
    EXPECT_EQ(drag().selected.Get(), f);
    Release(ScreenOf(GroundAt(6, 1)));
}

TEST_F(FormationBoardTest, APointerRayThatMissesTheGroundIsIgnored) {
    FormationDummyPlayer* f = place(1, 2, 2);
    const glm::vec2 sky(270.0f, 5.0f);  // above the horizon
    Press(sky);
    EXPECT_FALSE(drag().IsDragging());
    Release(sky);
    // Mid-drag: the figure holds still rather than flying to the world origin.
    Press(ScreenOf(GroundAt(2, 2)));
    ASSERT_TRUE(drag().IsDragging());
    const glm::vec3 before = f->GetTransform().Position();
    MoveTo(sky);
    EXPECT_EQ(f->GetTransform().Position(), before);
    // A release without a ground point has no stand to offer, so it ends the drag like a drop out
    // of reach: the figure returns to its own stand.
    Release(sky);
    EXPECT_EQ(FigureAt(2, 2), f);
    EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(FormationBoardTest, APressOverAButtonDoesNotPickTheFigureBehindIt) {
    FormationDummyPlayer* f = place(1, 3, 0);
    const glm::vec2 px = ScreenOf(GroundAt(3, 0));
    auto& screenCanvas = engine::ui::build::CreateCanvas(Eng(), "Overlay", 5);
    auto& button = engine::ui::build::CreateButton(screenCanvas.Object(), "Over", "OK", glm::vec4(1.0f),
                                                   {300.0f, 200.0f});
    Steps(1);
    auto* rect = button.Object().GetComponent<engine::ui::RectTransform>();
    // The button is moved onto the very pixel that shows the figure's cell, so one press could hit
    // both. Pressing that pixel again with the button switched off proves that the button alone
    // made the difference.
    rect->anchoredPosition = rect->AnchoredPositionAt(px);
    Steps(1);
    Press(px);
    EXPECT_FALSE(drag().IsDragging());
    Release(px);
    EXPECT_EQ(FigureAt(3, 0), f);
    // Without the button the same press picks it.
    button.Object().SetActive(false);
    Steps(1);
    Press(px);
    EXPECT_EQ(drag().selected.Get(), f);
    Release(px);
}

// The layer mask only finds colliders, so a hit on the figure layer does not guarantee a
// FormationDummyPlayer behind it. The cell is left without a figure so that the stray box is all
// the press can find.
TEST_F(FormationBoardTest, AColliderOnTheFigureLayerWithoutAFigureIsSkippedWithALogLine) {
    auto& stray = Eng().CreateObject("Stray");
    stray.SetLayer(game::foundation::GameLayers::DummyPlayer);
    stray.GetTransform().SetPosition(GroundAt(5, 3) + glm::vec3(0, 0.5f, 0));
    stray.AddComponent<engine::physics::BoxCollider>(
        engine::physics::BoxCollider::Settings{.size = glm::vec3(1.0f)});
    Steps(1);
    Press(ScreenOf(GroundAt(5, 3)));
    EXPECT_FALSE(drag().IsDragging());
    // The expected text has to occur in the logged message letter for letter, so the two can only
    // be changed together.
    EXPECT_TRUE(
        Logged().Contains(engine::core::log::Level::Info, "Detected Draggable layer withour IDraggable"));
    Release(ScreenOf(GroundAt(5, 3)));
}

TEST_F(FormationBoardTest, HidingTheScreenMidDragPutsTheFigureBack) {
    FormationDummyPlayer* f = place(1, 7, 3);
    Press(ScreenOf(GroundAt(7, 3)));
    for (int i = 0; i < 10; ++i) MoveTo(ScreenOf(GroundAt(8, 4)));
    // Makes sure the figure really left its stand; without this the zero position checked after
    // hiding the screen would prove nothing.
    ASSERT_NE(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
    // No release is ever sent: switching the object off has to end the drag by itself, or the
    // figure would be left hanging in the air.
    Parts().screen->Object().SetActive(false);
    EXPECT_FALSE(drag().IsDragging());
    EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(FigureAt(7, 3), f);
}

TEST_F(FormationBoardTest, TheLeagueBoardStandsInTheOpponentsHalfAndLeavesTheDragAlone) {
    auto& league = game::scenes::BuildDisplayBoard(Eng(), "LeagueBoard");
    league.dragDropSystem = Parts().dragDrop;
    // These values all differ from the ones the board configures for itself, such as 1.5 against
    // 2.0, so any call by the league board to Init on the shared drag would show up below.
    const game::formation::DragDropSystemParams before{1.5f, 0.5f, 9, 10, 11};
    Parts().dragDrop->Init(before);
    game::progress::GameData data;
    league.Init(game::formation::GridCalcs::Game(), data, nullptr, nullptr, true);
    ASSERT_EQ(league.stands.size(), 40u);
    for (const auto& s : league.stands) {
        // The last argument of Init selects rows 5 to 9. Row 5 has its centre at z = -24.75 + 5 *
        // 5.5 = 2.75, so the whole board lies on the positive side.
        EXPECT_GE(s->Coordinates().y, 5.0f);
        EXPECT_LE(s->Coordinates().y, 9.0f);
        EXPECT_GT(s->GetTransform().Position().z, 0.0f) << "the opponent's half";
        EXPECT_EQ(s->Object().GetComponent<engine::physics::Collider>(), nullptr) << "no drop lands there";
    }
    const auto& p = Parts().dragDrop->Params();
    EXPECT_FLOAT_EQ(p.SelectedItemYOffsetDistance, 1.5f);
    EXPECT_FLOAT_EQ(p.ItemDetectionRadius, 0.5f);
    EXPECT_EQ(p.GroundLayer, 9);
    EXPECT_EQ(p.ItemLayerMask, 10);
    EXPECT_EQ(p.StandLayerMask, 11);
    // CleanStands forgets the figures and leaves them standing.
    FormationDummyPlayer* f = spawn(4);
    league.GetStand({3.0f, 7.0f})->SetPlayer(f);
    const glm::vec3 at = f->GetTransform().Position();
    // Clearing only cuts the link between stand and figure. The figure stays active at its world
    // position and is not handed back to the pool, so whoever spawned it still has to deal with
    // it.
    league.CleanStands();
    EXPECT_TRUE(league.GetStand({3.0f, 7.0f})->IsEmpty());
    EXPECT_TRUE(f->Object().ActiveSelf());
    EXPECT_EQ(f->GetTransform().Position(), at);
}

TEST_F(FormationBoardTest, BadgesShowTheLevelInItsColourAndStayUpright) {
    FormationDummyPlayer* f = spawn(3);
    // Turned by half a circle so that a badge that merely followed its figure would fail the check
    // of its rotation.
    f->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    game::progress::PlayerStats stats;
    stats.Level = 4;
    f->SetPlayer(7, stats);
    auto& badge = *f->ui;
    EXPECT_EQ(badge.levelText->text, "4");
    // Colours are indexed from 0 and levels from 1, so level 4 takes entry 3.
    EXPECT_EQ(badge.levelBackground->color, badge.backgroundColors[3]);
    const glm::quat r = badge.GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so w may be 1 or -1 when there is
    // no turn.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f) << "no turn, whatever the figure's";
    // Without colours: the error line, and the colour stays.
    const glm::vec4 kept = badge.levelBackground->color;
    badge.backgroundColors.clear();
    // With no colours to pick from, only the background is skipped. The number is still updated,
    // so the badge keeps showing the right level.
    badge.SetLevel(2);
    EXPECT_TRUE(Logged().Contains(engine::core::log::Level::Error, "Set colors to DummyPlayerUI"));
    EXPECT_EQ(badge.levelBackground->color, kept);
    EXPECT_EQ(badge.levelText->text, "2");
}

TEST_F(FormationBoardTest, ADraggedFigureMovesAtMostThirtyFixedStepsOfLengthPerCall) {
    FormationDummyPlayer* f = place(1, 1, 0);
    const glm::vec3 start = f->GetTransform().Position();
    // The limit is a length per call: with a fixed step of 0.02 seconds it would be 0.6 units. The
    // target 10 units away is beyond it, so the figure stops after one such length.
    const float step = Eng().Time().fixedDeltaTime * 30.0f;
    f->Dragging(start + glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::distance(f->GetTransform().Position(), start), step, 1e-4f);
    const glm::vec3 close = f->GetTransform().Position() + glm::vec3(0.0f, 0.0f, step * 0.5f);
    f->Dragging(close);
    EXPECT_EQ(f->GetTransform().Position(), close) << "reached exactly when nearer than a step";
    // The way back is not subject to the limit: a single call puts the figure at its stand's
    // origin.
    f->SetBackToPosition();
    EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(FormationBoardTest, AFingerDragsLikeTheMouse) {
    FormationDummyPlayer* f = place(2, 5, 0);
    auto& input = engine::input::PointerInput::Get();
    const glm::vec2 from = ScreenOf(GroundAt(5, 0)), to = ScreenOf(GroundAt(6, 1));
    input.TouchDown(7, from);
    Steps(1);
    EXPECT_EQ(drag().selected.Get(), f);
    for (int i = 1; i <= 20; ++i) {
        // The finger reaches its goal at i = 6, with i = 3 being halfway, and then rests there for
        // the other 14 frames while the figure catches up.
        input.TouchMove(7, from + (to - from) * std::min(1.0f, static_cast<float>(i) / 6.0f));
        Steps(1);
    }
    input.TouchUp(7, to);
    Steps(1);
    EXPECT_EQ(FigureAt(6, 1), f);
    EXPECT_TRUE(StandAt(5, 0)->IsEmpty());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FormationBoardTest, ATapAnywhereOnAFigureOrItsBadgePicksIt) {
    struct Case {
        const char* what;
        int level;
        float height;  // above the figure's root, in units of its size
    };
    const Case cases[] = {
        {"feet of a level 1", 1, -0.4f}, {"chest of a level 1", 1, 0.9f}, {"head of a level 1", 1, 1.5f},
        {"chest of a level 5", 5, 0.9f}, {"head of a level 5", 5, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormationDummyPlayer* f = place(c.level, 4, 2);
        const float scale = game::art::LevelScale(c.level);
        // A ray through the chest or head meets the ground behind the figure, so the ground point
        // alone would not do for picking. Heights are scaled because a level 5 figure and a level
        // 1 figure differ in size.
        const glm::vec2 px = ScreenOf(f->GetTransform().Position() + glm::vec3(0.0f, c.height * scale, 0.0f));
        Press(px);
        EXPECT_EQ(drag().selected.Get(), f);
        Release(px);
        EXPECT_EQ(FigureAt(4, 2), f) << "a tap leaves it on its stand";
        EXPECT_EQ(f->GetTransform().LocalPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(changes.empty());
        // The stand lets go of the figure before it is destroyed, so the next case finds the same
        // cell empty.
        StandAt(4, 2)->SetPlayer(nullptr);
        f->Destroy();
    }
    // The badge above the head takes no presses: a tap there is not a tap on the UI.
    FormationDummyPlayer* f = place(3, 4, 2);
    auto* canvas = f->ui->Object().GetComponent<engine::ui::Canvas>();
    // The badge hangs at the canvas's world offset from the figure's root, so this is the pixel
    // where the player sees it.
    const glm::vec2 badge = ScreenOf(f->GetTransform().Position() + canvas->worldOffset);
    Press(badge);
    EXPECT_TRUE(drag().IsClickNotOverUI());
    EXPECT_EQ(drag().selected.Get(), f);
    Release(badge);
}

}  // namespace
