// The menu autopilot on the real menu scene: it only presses and drags, and plays the menu as a
// new player would, then starts the match.
#include <gtest/gtest.h>

#include "game/autopilot/MenuAutopilot.h"
#include "game/progress/GameData.h"
#include "game/progress/UserStats.h"
#include "support/AnalyticsCapture.h"
#include "support/MenuSceneTest.h"

namespace {

using game::autopilot::MenuAutopilot;
using game::progress::UserStats;

class MenuAutopilotTest : public menu_test::MenuSceneTest {
protected:
    void startWith(int coins, int levelOnes) {
        auto& record = UserStats::Instance();
        record.Coins = coins;
        record.TeamStats->PlayerFormation->clear();
        for (int i = 0; i < levelOnes; ++i)
            record.TeamStats->PlayerFormation->push_back(game::progress::MakeSlot(1, 1, 1 + i));
        game::scenes::MenuLayoutOptions options;
        options.autopilot = true;
        StartMenu(false, options);
        ASSERT_NE(parts.autopilot, nullptr);
        ASSERT_NE(Eng().FindObject("MenuAutopilot"), nullptr);
    }
    // Runs until the autopilot pressed Play (or a generous limit).
    void runUntilPlay() {
        for (int i = 0; i < 6000 && !Eng().FindObject("MatchRoot"); ++i) Steps(1);
    }
    static int count(const game::progress::Formation& f, int level) {
        int n = 0;
        for (const auto& slot : f)
            if (slot->Player->Level == level) ++n;
        return n;
    }
};

TEST_F(MenuAutopilotTest, BuysMergesUpgradesAndPlays) {
    auto sink = testing_support::CaptureAnalytics(Eng());
    startWith(5000, 4);
    runUntilPlay();
    ASSERT_NE(Eng().FindObject("MatchRoot"), nullptr) << "Play was pressed and the match loaded";
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].event, "game_started");

    const auto& record = UserStats::Instance();
    const auto& team = *record.TeamStats->PlayerFormation;
    EXPECT_LT(record.Coins, 5000);
    EXPECT_GT(record.PlayersPurchased, 0);
    EXPECT_GT(count(team, 2) + count(team, 3) + count(team, 4) + count(team, 5), 0) << "merged footballers";
    // No two footballers below level 5 of one level were left unmerged, and nothing was affordable.
    for (int level = 1; level < 5; ++level) EXPECT_LE(count(team, level), 1) << "level " << level;
    EXPECT_LT(record.Coins, game::progress::GameData().getPlayerPrice(record.PlayersPurchased));
    EXPECT_EQ(record.StadiumLevel + record.TicketsLevel, 3) << "one upgrade bought";
    // Everything paid for is in the store already, before the match began.
    UserStats stored;
    ASSERT_TRUE(stored.FromJSON(Store().GetString("UserStats")));
    EXPECT_EQ(stored.ToJSON(), record.ToJSON());
}

TEST_F(MenuAutopilotTest, WithoutCoinsItGoesStraightToPlay) {
    startWith(0, 1);
    runUntilPlay();
    ASSERT_NE(Eng().FindObject("MatchRoot"), nullptr);
    EXPECT_EQ(UserStats::Instance().Coins, 0);
    EXPECT_EQ(UserStats::Instance().TeamStats->PlayerFormation->size(), 1u);
    EXPECT_EQ(UserStats::Instance().StadiumLevel, 1);
}

TEST_F(MenuAutopilotTest, ItSeesTheFootballersOnTheBoardByTheirBadges) {
    startWith(0, 3);
    const auto seen = MenuAutopilot::SeeFootballers();
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& f : seen) {
        EXPECT_EQ(f.level, 1);
        EXPECT_GT(f.screen.x, 0.0f);
        EXPECT_GT(f.screen.y, 0.0f);
    }
}

TEST(MenuAutopilotReading, ReadsNumbersAsTheScreenShowsThem) {
    struct Case {
        const char* text;
        bool reads;
        int value;
    };
    const Case cases[] = {
        {"1500", true, 1500},                // whole
        {"1.2M", true, 1200000},             // a shortened price: at least that much
        {"12M", true, 12000000},             // no decimal
        {"2.1B", true, 2100000000},          // billions
        {"9.9B", true, 2147483647},          // past the 32-bit range: the largest
        {"99999999999B", true, 2147483647},  // absurdly long: no overflow on the way
        {"1.5", false, 0},                   // a decimal without a unit is no price
        {"1.M", false, 0},                   // a dot without its digit
        {"12K", false, 0},                   // not a unit the game writes
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int out = 0;
        EXPECT_EQ(game::autopilot::MenuAutopilot::ReadNumber(c.text, out), c.reads);
        if (c.reads) {
            EXPECT_EQ(out, c.value);
        }
    }
}

}  // namespace
