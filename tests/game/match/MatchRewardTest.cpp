/*
 * Checks the coin arithmetic of a match through plain function calls, with no engine behind them.
 * A score becomes a result and, with the stadium and ticket levels, a reward; coin sums and float
 * conversions are held inside the 32-bit range. The tests share only kMax, the upper bound where
 * results must stop.
 */
#include <limits>

#include <gtest/gtest.h>

#include "game/match/flow/MatchReward.h"

namespace {

using game::match::AddCoins;
using game::match::GetReward;
using game::match::SaturatingInt;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(MatchReward, StadiumTimesTicketsTimesTheResultsBase) {
    struct Case {
        const char* name;
        std::int32_t stadium, tickets;
        glm::vec2 score;
        std::int32_t reward;
    };
    // The stadium factor doubles with each level in these rows: 1, 2, 4 and 16 for levels 1, 2, 3
    // and 5. At level 32 it is 2^31, already past kMax before the base of 200 is applied.
    const Case cases[] = {
        {"draw at 1/1", 1, 1, {0, 0}, 150},
        {"win at 3/6: 4 x 2 x 200", 3, 6, {2, 1}, 1600},
        {"draw at 2/9: 2 x 3 x 150", 2, 9, {1, 1}, 900},
        {"loss at 5/10: 16 x 3 x 100", 5, 10, {0, 3}, 4800},
        {"levels below 1 count as 1", 0, -4, {1, 0}, 200},
        {"stadium 32 wins past the 32-bit range", 32, 1, {1, 0}, kMax},
        {"stadium 40 loses past it too", 40, 30, {0, 1}, kMax},
    };
    game::progress::GameData data;
    for (const auto& c : cases) EXPECT_EQ(GetReward(data, c.stadium, c.tickets, c.score), c.reward) << c.name;
}

TEST(MatchReward, CoinsSaturateInsteadOfWrapping) {
    EXPECT_EQ(AddCoins(5, 7), 12);
    EXPECT_EQ(AddCoins(kMax - 10, 100), kMax);
    EXPECT_EQ(AddCoins(kMax, kMax), kMax);
    // The lower end saturates as well: one below the minimum stays at the minimum.
    EXPECT_EQ(AddCoins(std::numeric_limits<std::int32_t>::min(), -1),
              std::numeric_limits<std::int32_t>::min());
}

TEST(MatchReward, FloatsTruncateTowardZeroWithinTheRange) {
    EXPECT_EQ(SaturatingInt(1599.9f), 1599);
    EXPECT_EQ(SaturatingInt(-2.7f), -2);
    // Converting a float outside the target's range to an integer is undefined in C++, so the
    // limit has to be applied before the cast. NaN compares false with everything and needs its
    // own answer, here 0.
    EXPECT_EQ(SaturatingInt(3.0e9f), kMax);
    EXPECT_EQ(SaturatingInt(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(SaturatingInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MatchReward, ResultNames) {
    EXPECT_STREQ(game::match::ResultName(game::match::ResultOf({2, 1})), "win");
    EXPECT_STREQ(game::match::ResultName(game::match::ResultOf({1, 1})), "draw");
    EXPECT_STREQ(game::match::ResultName(game::match::ResultOf({0, 1})), "loss");
}

}  // namespace
