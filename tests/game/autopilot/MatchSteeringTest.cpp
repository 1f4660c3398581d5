#include <gtest/gtest.h>

#include "game/autopilot/MatchSteering.h"

namespace {

using game::autopilot::PitchView;
using game::autopilot::Steer;

PitchView view(glm::vec2 ball, std::vector<glm::vec2> footballers) {
    PitchView v;
    v.ball = ball;
    v.opponentGoal = glm::vec2(0.0f, 26.0f);
    v.footballers = std::move(footballers);
    return v;
}

TEST(MatchSteering, ALinedUpFootballerPushesTheBallAtTheGoal) {
    const glm::vec2 in = Steer(view({0.0f, 0.0f}, {{0.0f, -1.6f}}));
    EXPECT_GT(in.y, 0.9f);
    EXPECT_NEAR(in.x, 0.0f, 0.05f);
}

TEST(MatchSteering, AFootballerBehindButOffTheLineLinesUpFirst) {
    // Behind and to the right: heads left and a little up, toward the point behind the ball.
    const glm::vec2 in = Steer(view({0.0f, 0.0f}, {{6.0f, -3.0f}}));
    EXPECT_LT(in.x, -0.5f);
    EXPECT_LE(glm::length(in), 1.0001f);
}

TEST(MatchSteering, AFootballerOnTheGoalSideGoesRoundTheBall) {
    // Straight in front of the ball: must not run into it (that would push it home); it steps
    // aside and back.
    const glm::vec2 in = Steer(view({0.0f, 0.0f}, {{0.2f, 2.0f}}));
    EXPECT_LT(in.y, 0.0f);
    EXPECT_GT(std::abs(in.x), 0.3f);
}

TEST(MatchSteering, TheBestPlacedFootballerIsChosen) {
    // One far ahead of the ball, one just behind it: the one behind leads, so the block pushes.
    const glm::vec2 in = Steer(view({3.0f, 0.0f}, {{3.0f, 8.0f}, {3.0f, -1.6f}}));
    EXPECT_GT(in.y, 0.9f);
}

TEST(MatchSteering, NobodyToSteerMeansNoInput) { EXPECT_EQ(Steer(view({0.0f, 0.0f}, {})), glm::vec2(0.0f)); }

}  // namespace
