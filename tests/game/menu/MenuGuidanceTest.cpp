// The menu's pointers to the next thing worth doing, and the reasons on a grey Buy, through the whole
// menu as a player meets them; each hint's flag in the store.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/menu/MenuGuidance.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/GameData.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"
#include "support/MenuSceneTest.h"

namespace {

using game::progress::MakeSlot;
using game::progress::StoreKeys;
using game::progress::UserStats;

class MenuGuidanceTest : public menu_test::MenuSceneTest {
protected:
    void start(int coins, bool fullBoard = false) {
        auto& team = *UserStats::Instance().TeamStats->PlayerFormation;
        team.clear();
        if (fullBoard) {
            game::progress::GameData data;
            for (const auto& c : data.AllowedCoordinates())
                team.push_back(MakeSlot(1, static_cast<int>(c.y), static_cast<int>(c.x)));
        } else {
            team.push_back(MakeSlot(1, 2, 4));
            team.push_back(MakeSlot(2, 2, 5));
        }
        UserStats::Instance().Coins = coins;
        StartMenu();
        Steps(2);
    }
    game::menu::MenuGuidance& guidance() { return *parts.guidance; }
    bool bubble() { return Shown(parts.team.buyBubble->GetComponent<engine::ui::RectTransform>()); }
    // The reason over a grey Buy, or "" when none shows.
    std::string reason() {
        auto* panel = parts.team.panel;
        return panel->buyReason->ActiveSelf() ? panel->buyReasonText->text : "";
    }
};

struct GuidanceCase {
    const char* what;
    int coins;
    bool fullBoard;
    int purchased;    // footballers bought before
    int buyDone;      // stored "HintBuyDone"
    int teamChanged;  // stored "TeamChangedSinceMatch"
    bool buyHint, buyBubble, leagueHint;
    const char* reason;
};

void PrintTo(const GuidanceCase& c, std::ostream* os) { *os << c.what; }

class GuidanceStateTest : public MenuGuidanceTest, public ::testing::WithParamInterface<GuidanceCase> {};

TEST_P(GuidanceStateTest, TheTeamScreenPointsAtWhatCanBeDoneAndSaysWhyBuyIsGrey) {
    const GuidanceCase c = GetParam();
    if (c.buyDone) Store().SetInt(StoreKeys::HintBuyDone, c.buyDone);
    if (c.teamChanged) Store().SetInt(StoreKeys::TeamChangedSinceMatch, c.teamChanged);
    UserStats::Instance().PlayersPurchased = c.purchased;
    start(c.coins, c.fullBoard);
    EXPECT_EQ(guidance().BuyHintShown(), c.buyHint);
    EXPECT_EQ(bubble(), c.buyBubble);
    EXPECT_EQ(guidance().LeagueHintShown(), c.leagueHint);
    EXPECT_FALSE(guidance().PlayHintShown()) << "Play is on another screen";
    EXPECT_EQ(reason(), c.reason);
    EXPECT_EQ(parts.team.panel->buyButton->Available(), c.buyHint) << "a hint only at a Buy that buys";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuidanceStateTest,
    ::testing::Values(
        // After the tutorial's pay: the first visit points at Buy and says what to do.
        GuidanceCase{"FirstAffordableVisit", 200, false, 0, 0, 0, true, true, false, ""},
        // The first footballer was bought on an earlier visit: the hand, no bubble.
        GuidanceCase{"AffordableAgain", 200, false, 1, 1, 0, true, false, false, ""},
        // An abandoned tutorial leaves 0 coins: no hand, and the grey button says why.
        GuidanceCase{"NoCoins", 0, false, 0, 0, 0, false, false, false, "NOT ENOUGH COINS"},
        // One coin short of the price.
        GuidanceCase{"OneShort", 99, false, 0, 0, 0, false, false, false, "NOT ENOUGH COINS"},
        // Coins enough but no free stand: the reason is the board, which merging frees.
        GuidanceCase{"BoardFull", 5000, true, 0, 0, 0, false, false, false, "BOARD FULL"},
        // A record that bought footballers before the hints existed: no "first player" bubble.
        GuidanceCase{"EarlierBuyer", 1000, false, 3, 0, 0, true, false, false, ""},
        // The team changed since its last match and nothing can be bought: go and play.
        GuidanceCase{"ChangedTeam", 0, false, 1, 1, 1, false, false, true, "NOT ENOUGH COINS"},
        // Both due: one hand at a time, buying first.
        GuidanceCase{"ChangedTeamAndAffordable", 200, false, 1, 1, 1, true, false, false, ""}),
    [](const ::testing::TestParamInfo<GuidanceCase>& row) { return std::string(row.param.what); });

TEST_F(MenuGuidanceTest, EachHintGoesOnceDoneAndTheNextTakesOver) {
    start(300);
    ASSERT_TRUE(guidance().BuyHintShown());
    ASSERT_TRUE(bubble());
    EXPECT_EQ(Store().GetInt(StoreKeys::HintBuyDone, 0), 0);

    Tap(*parts.team.panel->buyButton);
    EXPECT_FALSE(guidance().BuyHintShown()) << "bought this visit; 110 more would still be affordable";
    EXPECT_TRUE(parts.team.panel->buyButton->Available());
    EXPECT_FALSE(bubble());
    EXPECT_EQ(Store().GetInt(StoreKeys::HintBuyDone, 0), 1) << "stored as its own flag";
    EXPECT_EQ(Store().GetInt(StoreKeys::TeamChangedSinceMatch, 0), 1);
    EXPECT_TRUE(guidance().LeagueHintShown()) << "the new team wants a match";

    Tap(*parts.leagueTab);
    EXPECT_FALSE(guidance().LeagueHintShown());
    EXPECT_TRUE(guidance().PlayHintShown());
    Tap(*parts.teamTab);
    EXPECT_TRUE(guidance().LeagueHintShown()) << "still due until a match is played";
    EXPECT_FALSE(guidance().PlayHintShown());
    Tap(*parts.leagueTab);
    Tap(*parts.playButton);
    EXPECT_EQ(Store().GetInt(StoreKeys::TeamChangedSinceMatch, 1), 0) << "played: done";
    EXPECT_EQ(UserStats::Instance().Wins + UserStats::Instance().Losses, 0);
}

TEST_F(MenuGuidanceTest, AMoveMakesTheTeamNewButATapDoesNot) {
    start(0);
    EXPECT_FALSE(guidance().LeagueHintShown());
    // A press and release on the spot over a footballer: nothing changes.
    TapAt(ScreenOfCell(4, 2));
    EXPECT_EQ(Store().GetInt(StoreKeys::TeamChangedSinceMatch, 0), 0);
    EXPECT_FALSE(guidance().LeagueHintShown());
    DragCell(4, 2, 3, 2);
    EXPECT_EQ(Store().GetInt(StoreKeys::TeamChangedSinceMatch, 0), 1);
    Steps(1);
    EXPECT_TRUE(guidance().LeagueHintShown());
}

TEST_F(MenuGuidanceTest, AShownHandBeatsAndRestsWhereTheLayoutPutItOnceHidden) {
    start(200);
    auto* hand = parts.team.buyHint;
    ASSERT_TRUE(hand->ActiveSelf());
    auto* rect = hand->GetComponent<engine::ui::RectTransform>();
    float largest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        largest = std::max(largest, hand->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f) << "it swells";
    Tap(*parts.team.panel->buyButton);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_EQ(hand->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(20.0f, -20.0f)) << "where the layout put it";
}

}  // namespace
