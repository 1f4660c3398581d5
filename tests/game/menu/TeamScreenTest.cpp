// The Team screen: the player's team on the board, buying, and every change written to the store.
#include <algorithm>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/art/FootballerLimbs.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/TeamScreen.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/GameData.h"
#include "game/progress/UserStats.h"
#include "support/MenuBoardTest.h"

namespace {

using game::progress::MakeSlot;
using game::progress::UserStats;

class TeamScreenTest : public testing_support::MenuBoardTest {
protected:
    UserStats& record() { return UserStats::Instance(); }
    game::menu::TeamScreenPanel& panel() { return *Parts().panel; }
    static std::string label(const engine::core::Ref<engine::ui::Label>& l) { return l->text; }
    void buy() { panel().BuyPlayer_Button(); }
    // The record as the store has it now.
    UserStats stored() {
        UserStats s;
        EXPECT_TRUE(s.FromJSON(Store().GetString("UserStats")));
        return s;
    }
    void setTeam(std::initializer_list<game::progress::SlotPtr> slots) {
        record().TeamStats->PlayerFormation->assign(slots.begin(), slots.end());
    }
};

TEST_F(TeamScreenTest, ShowsTheStoredTeamOnItsStandsWithDistinctIdentities) {
    setTeam({MakeSlot(3, 1, 2), MakeSlot(1, 0, 1), MakeSlot(5, 4, 8)});
    BuildBoard();
    ShowTeamScreen();
    ASSERT_NE(FigureAt(2, 1), nullptr);
    EXPECT_EQ(FigureAt(2, 1)->Level(), 3);
    EXPECT_EQ(FigureAt(1, 0)->Level(), 1);
    EXPECT_EQ(FigureAt(8, 4)->Level(), 5);
    EXPECT_EQ(FigureAt(2, 1)->Index(), 0);
    EXPECT_EQ(FigureAt(1, 0)->Index(), 1);
    EXPECT_EQ(FigureAt(8, 4)->Index(), 2);
    EXPECT_TRUE(Parts().screen->Object().ActiveSelf());
    EXPECT_TRUE(panel().Object().ActiveSelf());
    EXPECT_EQ(label(FigureAt(8, 4)->ui->levelText), "5");
}

struct BuyCase {
    int purchased;
    int coins;
    bool buys;
};

class BuyPriceTest : public TeamScreenTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyPriceTest, PriceLabelFollowsThePurchasesAndABuyPlacesOnTheFirstFreeStand) {
    const BuyCase c = GetParam();
    record().PlayersPurchased = c.purchased;
    record().Coins = c.coins;
    setTeam({MakeSlot(2, 0, 1)});  // (Column 1, Row 0) is taken
    BuildBoard();
    ShowTeamScreen();
    game::progress::GameData data;
    const int price = data.getPlayerPrice(c.purchased);
    EXPECT_EQ(label(panel().playerPriceText), std::to_string(price));
    EXPECT_EQ(label(panel().coinsText), std::to_string(c.coins));
    EXPECT_EQ(panel().buyButton->Available(), c.buys);
    buy();
    if (c.buys) {
        EXPECT_EQ(record().Coins, c.coins - price);
        EXPECT_EQ(record().PlayersPurchased, c.purchased + 1);
        ASSERT_NE(FigureAt(1, 1), nullptr) << "the first free stand in board order";
        EXPECT_EQ(FigureAt(1, 1)->Level(), 1);
        EXPECT_EQ(label(panel().playerPriceText), std::to_string(data.getPlayerPrice(c.purchased + 1)));
        EXPECT_EQ(label(panel().coinsText), std::to_string(c.coins - price));
        const UserStats s = stored();
        EXPECT_EQ(s.Coins, c.coins - price) << "written to the store at once";
        ASSERT_EQ(s.TeamStats->PlayerFormation->size(), 2u);
        EXPECT_EQ((*s.TeamStats->PlayerFormation)[1]->Column, 1);
        EXPECT_EQ((*s.TeamStats->PlayerFormation)[1]->Row, 1);
    } else {
        EXPECT_EQ(record().Coins, c.coins);
        EXPECT_EQ(record().PlayersPurchased, c.purchased);
        EXPECT_EQ(FigureAt(1, 1), nullptr);
        EXPECT_FALSE(Store().HasKey("UserStats"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BuyPriceTest,
                         ::testing::Values(BuyCase{0, 100, true},      // coins exactly the price: 0 left
                                           BuyCase{0, 99, false},      // one short: nothing happens
                                           BuyCase{1, 500, true},      // 110 for the second
                                           BuyCase{6, 2000, true},     // 100 * 1.2^6
                                           BuyCase{11, 1000, false}),  // 100 * 1.3^11 is more
                         [](const ::testing::TestParamInfo<BuyCase>& row) {
                             return "Bought" + std::to_string(row.param.purchased) + "With" +
                                    std::to_string(row.param.coins) + "Coins";
                         });

// The menu's first frame waits for every figure made up front, so only those the board shows are
// made (a merge makes its new level's figure when it needs one).
TEST_F(TeamScreenTest, OnlyTheFiguresTheBoardShowsAreMade) {
    setTeam({MakeSlot(3, 1, 2), MakeSlot(1, 0, 1), MakeSlot(1, 0, 2)});
    BuildBoard();
    ShowTeamScreen();
    EXPECT_EQ(Eng().FindObjectsOfType<game::formation::FormationDummyPlayer>(true).size(), 3u)
        << "no idle figure of any level";
}

TEST_F(TeamScreenTest, ABuyWithAFullBoardIsRefusedBeforeCharging) {
    game::progress::GameData data;
    for (const auto& c : data.AllowedCoordinates())
        record().TeamStats->PlayerFormation->push_back(
            MakeSlot(1, static_cast<int>(c.y), static_cast<int>(c.x)));
    record().Coins = 10000;
    BuildBoard();
    ShowTeamScreen();
    EXPECT_FALSE(panel().buyButton->Available()) << "the button shows it cannot buy";
    EXPECT_FALSE(panel().buyButton->button->interactable);
    buy();
    EXPECT_EQ(record().Coins, 10000);
    EXPECT_EQ(record().PlayersPurchased, 0);
    EXPECT_TRUE(Logged().Contains(engine::core::log::Level::Info, "no stands"));
    EXPECT_FALSE(Store().HasKey("UserStats")) << "nothing changed, nothing written";
    // A merge frees a stand: buying is possible again.
    DragCell(1, 0, 1, 1);
    EXPECT_TRUE(panel().buyButton->Available());
}

// Purchases at the top of 32 bits (only an edited store gets there) stay there.
TEST_F(TeamScreenTest, PurchasesAtTheLargest32BitValueStayThere) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    record().PlayersPurchased = kMax;
    record().Coins = kMax;
    BuildBoard();
    ShowTeamScreen();
    buy();
    EXPECT_EQ(record().PlayersPurchased, kMax);
    EXPECT_EQ(record().Coins, 0) << "the price saturates at the same value";
    EXPECT_EQ(stored().PlayersPurchased, kMax);
}

TEST_F(TeamScreenTest, MergingTwoLevelThreeStoresOneLevelFourOnTheTarget) {
    setTeam({MakeSlot(3, 2, 4), MakeSlot(3, 3, 6)});
    BuildBoard();
    ShowTeamScreen();
    DragCell(4, 2, 6, 3);
    const auto& f = *record().TeamStats->PlayerFormation;
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0]->Player->Level, 4);
    EXPECT_EQ(f[0]->Column, 6);
    EXPECT_EQ(f[0]->Row, 3);
    EXPECT_EQ(FigureAt(6, 3)->Index(), 2) << "a new identity after the two first ones";
    const UserStats s = stored();
    ASSERT_EQ(s.TeamStats->PlayerFormation->size(), 1u);
    EXPECT_EQ((*s.TeamStats->PlayerFormation)[0]->Player->Level, 4);
}

TEST_F(TeamScreenTest, TheHintShowsUntilTheFirstMoveAndNeverAfter) {
    setTeam({MakeSlot(1, 0, 1), MakeSlot(2, 0, 2)});
    BuildBoard();
    ShowTeamScreen();
    engine::core::SceneObject* hint = panel().turotialPanel.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    Advance(0.6f);
    EXPECT_NEAR(hint->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "scaled in by its tween";
    Parts().screen->SetScreen(false);
    Parts().screen->SetScreen(true);
    EXPECT_TRUE(hint->ActiveSelf()) << "shown again on the next visit";
    EXPECT_EQ(Store().GetInt("MovedPlayer", 0), 0);

    DragCell(1, 0, 3, 0);  // a move
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(Store().GetInt("MovedPlayer", 0), 1);
    const UserStats s = stored();
    ASSERT_EQ(s.TeamStats->PlayerFormation->size(), 2u);
    EXPECT_EQ((*s.TeamStats->PlayerFormation)[1]->Column, 3) << "the move is in the store";
    Parts().screen->SetScreen(false);
    Parts().screen->SetScreen(true);
    EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(TeamScreenTest, ASwapIsWrittenToTheStore) {
    setTeam({MakeSlot(1, 0, 1), MakeSlot(2, 0, 2)});
    BuildBoard();
    ShowTeamScreen();
    DragCell(1, 0, 2, 0);
    const UserStats s = stored();
    const auto& f = *s.TeamStats->PlayerFormation;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0]->Column, 1);
    EXPECT_EQ(f[0]->Player->Level, 2);
    EXPECT_EQ(f[1]->Column, 2);
    EXPECT_EQ(f[1]->Player->Level, 1);
}

TEST_F(TeamScreenTest, TheBuyButtonTakesAPointerPressAndNoFigureIsPickedUnderIt) {
    record().Coins = 250;
    BuildBoard();
    ShowTeamScreen();
    Steps(1);
    auto& buttonRect = *panel().buyButton->Object().GetComponent<engine::ui::RectTransform>();
    const glm::vec2 px = buttonRect.GetScreenRect().Center();
    Press(px);
    EXPECT_FALSE(Parts().dragDrop->IsDragging());
    Release(px);
    EXPECT_EQ(record().Coins, 150);
    ASSERT_NE(FigureAt(1, 0), nullptr);
}

// Real pointer sequences on the board, each starting on a figure's chest (where a player grabs it):
// A (level 2) at column 4 row 2, B (level 2) beside it at column 5, C (level 2) right behind it at
// row 3, where the ground under the chest lies.
struct PointerSequence {
    const char* what;
    enum Kind { Tap, Wobble, Drag } kind;
    glm::vec3 to;  // ground point the finger travels to, relative to A's stand (Drag)
    enum Outcome { Unchanged, MovedToEmpty, MergedWithB } outcome;
};

void PrintTo(const PointerSequence& c, std::ostream* os) { *os << c.what; }

class PointerSequenceTest : public TeamScreenTest, public ::testing::WithParamInterface<PointerSequence> {};

TEST_P(PointerSequenceTest, TheBoardAndTheStoreChangeOnlyForADrag) {
    const PointerSequence c = GetParam();
    setTeam({MakeSlot(2, 2, 4), MakeSlot(2, 2, 5), MakeSlot(2, 3, 4)});
    BuildBoard();
    ShowTeamScreen();
    game::formation::FormationDummyPlayer* a = FigureAt(4, 2);
    game::formation::FormationDummyPlayer* b = FigureAt(5, 2);
    game::formation::FormationDummyPlayer* behind = FigureAt(4, 3);
    ASSERT_TRUE(a && b && behind);
    const glm::vec3 chest =
        a->GetTransform().Position() + glm::vec3(0.0f, 0.9f * game::art::LevelScale(2), 0.0f);
    const glm::vec2 from = ScreenOf(chest);
    const glm::vec2 screen(Eng().Service<engine::render::FrameDrawing>().drawableSize);
    const float shorter = std::min(screen.x, screen.y);
    switch (c.kind) {
        case PointerSequence::Tap:
            Press(from);
            Release(from);
            break;
        case PointerSequence::Wobble: {
            // A finger never lies still: a few pixels this way and that, well under a drag.
            Press(from);
            for (const glm::vec2 d :
                 {glm::vec2(0.008f, 0.0f), glm::vec2(-0.006f, 0.005f), glm::vec2(0.0f, -0.009f)})
                MoveTo(from + d * shorter);
            Release(from + glm::vec2(0.004f, 0.004f) * shorter);
            break;
        }
        case PointerSequence::Drag: {
            // The finger travels as far on screen as the ground under it does from A's stand.
            const glm::vec3 home = GroundAt(4, 2);
            Drag(from, from + ScreenOf(home + c.to) - ScreenOf(home));
            break;
        }
    }
    EXPECT_FALSE(Parts().dragDrop->IsDragging());
    EXPECT_EQ(FigureAt(4, 3), behind) << "the figure behind is never touched";
    EXPECT_EQ(behind->Level(), 2);
    switch (c.outcome) {
        case PointerSequence::Unchanged:
            EXPECT_EQ(FigureAt(4, 2), a);
            EXPECT_EQ(FigureAt(5, 2), b);
            EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "back at its stand's centre";
            EXPECT_EQ(record().TeamStats->PlayerFormation->size(), 3u);
            EXPECT_FALSE(Store().HasKey("UserStats")) << "nothing changed, nothing stored";
            EXPECT_EQ(Store().GetInt("MovedPlayer", 0), 0) << "not a first move";
            EXPECT_EQ(Store().GetInt("TeamChangedSinceMatch", 0), 0) << "the team is the one that played";
            break;
        case PointerSequence::MovedToEmpty: {
            EXPECT_EQ(FigureAt(3, 2), a);
            EXPECT_TRUE(StandAt(4, 2)->IsEmpty());
            const UserStats s = stored();
            ASSERT_EQ(s.TeamStats->PlayerFormation->size(), 3u);
            EXPECT_EQ((*s.TeamStats->PlayerFormation)[0]->Column, 3);
            EXPECT_EQ(Store().GetInt("MovedPlayer", 0), 1);
            break;
        }
        case PointerSequence::MergedWithB: {
            EXPECT_TRUE(StandAt(4, 2)->IsEmpty());
            ASSERT_NE(FigureAt(5, 2), nullptr);
            EXPECT_EQ(FigureAt(5, 2)->Level(), 3);
            const UserStats s = stored();
            ASSERT_EQ(s.TeamStats->PlayerFormation->size(), 2u);
            EXPECT_EQ((*s.TeamStats->PlayerFormation)[1]->Column, 5);
            EXPECT_EQ((*s.TeamStats->PlayerFormation)[1]->Player->Level, 3);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PointerSequenceTest,
    ::testing::Values(
        // Press and release on the spot: the figure behind, under the finger's ground point, is not
        // merged with, and the move hint still waits.
        PointerSequence{"Tap", PointerSequence::Tap, {}, PointerSequence::Unchanged},
        // Small shakes of a finger on the glass stay a tap.
        PointerSequence{"ShortWobble", PointerSequence::Wobble, {}, PointerSequence::Unchanged},
        // One column left, to an empty stand: the figure lands where it is seen, not a row behind.
        PointerSequence{
            "DragToANeighbour", PointerSequence::Drag, {-3.05f, 0.0f, 0.0f}, PointerSequence::MovedToEmpty},
        // Onto B, of the same level: one level-3 footballer on B's stand.
        PointerSequence{
            "DragOntoAnEqualLevel", PointerSequence::Drag, {3.05f, 0.0f, 0.0f}, PointerSequence::MergedWithB},
        // Up the pitch, far from every stand: back home, nothing stored.
        PointerSequence{
            "DragFarAway", PointerSequence::Drag, {0.0f, 0.0f, 24.0f}, PointerSequence::Unchanged}),
    [](const ::testing::TestParamInfo<PointerSequence>& row) { return std::string(row.param.what); });

}  // namespace
