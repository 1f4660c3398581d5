// The Team screen: the player's team on the board, buying, and every change written to the store.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/DummyPlayerUI.h"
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

}  // namespace
