/*
 * Pins the numbers behind the progress rules: what each level costs and brings, which board cells
 * each side may use, and the ladder of fifteen bot teams with the score rows around a level. Each
 * test builds its own GameData or BotStats and compares the answers with literal values, so a
 * change to a price or a team has to be made here too.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/progress/BotStats.h"
#include "game/progress/GameData.h"

using namespace game::progress;

TEST(GameData, PricesAndFactorsFollowTheTable) {
    // argument, player price, stadium cost, tickets cost, stadium factor, tickets factor
    struct Row {
        int n, player, stadium, tickets;
        // The factors are floats but hold whole numbers: the tickets factor at level 10 is 1.15^9
        // = 3.52, cut to 3.
        float stadiumBenefit, ticketBenefit;
    };
    // The costs use the power n - 1: the stadium at 5 is 800 * 2.5^4 = 31250. The player price
    // uses n itself, with one factor for the whole power: 100 * 1.3^11 = 1792 at 11.
    const Row rows[] = {
        {-5, 100, 800, 200, 1, 1},  // below the first level: start values
        {0, 100, 800, 200, 1, 1},
        {1, 110, 800, 200, 1, 1},
        {2, 121, 2000, 300, 2, 1},
        {5, 161, 31250, 1012, 16, 1},   // last step of the 1.1 factor; 1.15^4 truncates to 1
        {6, 298, 78125, 1518, 32, 2},   // the factor jumps to 1.2, not a piecewise product
        {7, 358, 195312, 2278, 64, 2},  // 195312.5 truncated
        {10, 619, 3051757, 7688, 512, 3},
        {11, 1792, 7629394, 11533, 1024, 4},
        {15, 5118, 298023223, 58385, 16384, 7},
    };
    GameData d;
    for (const Row& r : rows) {
        EXPECT_EQ(d.getPlayerPrice(r.n), r.player) << r.n;
        EXPECT_EQ(d.GetStadiumCost(r.n), r.stadium) << r.n;
        EXPECT_EQ(d.GetTicketsCost(r.n), r.tickets) << r.n;
        EXPECT_EQ(d.GetStadiumBenefit(r.n), r.stadiumBenefit) << r.n;
        EXPECT_EQ(d.GetTicketBenefit(r.n), r.ticketBenefit) << r.n;
    }
}

TEST(GameData, ResultsPastThe32BitRangeClampAndHugeLevelsDoNotStall) {
    GameData d;
    // Each limit is checked from both sides: 100 * 1.3^64 is about 1.96e9 and fits an int, while
    // the next power is about 2.55e9 and is held at the maximum.
    EXPECT_LT(d.getPlayerPrice(64), 2147483647);
    EXPECT_EQ(d.getPlayerPrice(65), 2147483647);
    EXPECT_LT(d.GetStadiumCost(17), 2147483647);
    EXPECT_EQ(d.GetStadiumCost(18), 2147483647);
    EXPECT_LT(d.GetTicketsCost(40), 2147483647);
    EXPECT_EQ(d.GetTicketsCost(41), 2147483647);
    // A result this large must be clamped before it becomes an int, because converting an
    // out-of-range floating value to int is undefined.
    EXPECT_EQ(d.GetStadiumCost(2147483647), 2147483647);
    EXPECT_EQ(d.getPlayerPrice(2147483647), 2147483647);
}

TEST(GameData, BoardCellsAreBuiltOnceInColumnMajorOrder) {
    GameData d, other;
    const auto& mine = d.AllowedCoordinates();
    // Addresses are compared, not contents: a second call returns the same list, while another
    // GameData has its own.
    EXPECT_EQ(&mine, &d.AllowedCoordinates());
    EXPECT_NE(&mine, &other.AllowedCoordinates());
    ASSERT_EQ(mine.size(), 40u);
    EXPECT_EQ(mine.front(), glm::vec2(1, 0));
    EXPECT_EQ(mine[1], glm::vec2(1, 1));
    // Rows run fastest: cell (column, row) sits at (column - 1) * 5 + row, so (2, 0) is index 5
    // and (8, 4) is index 39.
    EXPECT_EQ(mine[5], glm::vec2(2, 0));
    EXPECT_EQ(mine.back(), glm::vec2(8, 4));
    const auto& theirs = d.OpponentAllowedCoordinates();
    ASSERT_EQ(theirs.size(), 40u);
    EXPECT_EQ(theirs.front(), glm::vec2(1, 5));
    EXPECT_EQ(theirs.back(), glm::vec2(8, 9));
}

TEST(BotStats, TheLadderHasFifteenSoundTeams) {
    BotStats bots;
    const int expectedCount[] = {1, 2, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 6, 8};
    const int expectedSum[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 16, 17, 18, 22, 36};
    for (int level = 1; level <= 15; ++level) {
        auto team = bots.GetTeam(level);
        ASSERT_TRUE(team) << level;
        EXPECT_EQ(team->Level, level);
        // The index wraps after ten, so team 11 has banner 1 and team 15 has banner 5.
        EXPECT_EQ(team->BannerIndex, (level - 1) % 10 + 1);
        ASSERT_EQ(static_cast<int>(team->PlayerFormation->size()), expectedCount[level - 1]) << level;
        int sum = 0;
        // Made afresh for each team, since two teams may use the same cell but two footballers of
        // one team may not.
        std::set<std::pair<int, int>> cells;
        for (auto& slot : *team->PlayerFormation) {
            sum += slot->Player->Level;
            EXPECT_GE(slot->Row, 5);
            EXPECT_LE(slot->Row, 9);
            EXPECT_GE(slot->Column, 1);
            EXPECT_LE(slot->Column, 8);
            EXPECT_TRUE(cells.insert({slot->Row, slot->Column}).second) << "shared cell in team " << level;
        }
        EXPECT_EQ(sum, expectedSum[level - 1]) << level;
    }
    auto first = bots.GetTeam(1);
    EXPECT_EQ((*first->PlayerFormation)[0]->Row, 6);
    EXPECT_EQ((*first->PlayerFormation)[0]->Column, 4);
    EXPECT_EQ(bots.GetTeam(1), bots.GetTeam(1)) << "the teams are shared";
    EXPECT_FALSE(bots.GetTeam(0));
    EXPECT_FALSE(bots.GetTeam(16));
}

TEST(BotStats, ScoreRowsAroundALevel) {
    BotStats bots;
    using R = std::vector<PlayerRow>;
    EXPECT_EQ(bots.GetScore(1), (R{{1, 1}, {2, 2}}));
    EXPECT_EQ(bots.GetScore(8), (R{{7, 7}, {8, 8}, {9, 9}}));
    // The first number of a row wraps after ten just as the banner index does, so level 11 gives
    // {1, 11}.
    EXPECT_EQ(bots.GetScore(11), (R{{10, 10}, {1, 11}, {2, 12}}));
    EXPECT_EQ(bots.GetScore(12), (R{{1, 11}, {2, 12}, {3, 13}}));
    EXPECT_EQ(bots.GetScore(15), (R{{4, 14}, {5, 15}}));
    // Neighbours outside 1 to 15 are left out: 16 keeps only the row for 15, and -3 has none.
    EXPECT_EQ(bots.GetScore(16), (R{{5, 15}}));
    EXPECT_TRUE(bots.GetScore(-3).empty());
    for (int level = 2; level <= 14; ++level) {
        auto rows = bots.GetScore(level);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].level, level);
    }
}
