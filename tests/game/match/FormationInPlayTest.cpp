// Formations in play: built from the stored team, their limits, states and the slide home.
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/UserMovement.h"
#include "support/MatchWorld.h"

namespace {

using namespace game;
using match_world::MatchWorld;
using match_world::StartingTeam;
using match_world::Team;

// Checks whole formations: where a team list puts its footballers and marks, how far the side may
// move, and how it passes between standing, playing, frozen and sliding home. The tests start a
// match, give input through Stick or events such as OnGoal, run Steps of 0.02 s, then compare the
// side's root, its state and its footballers. The stick moves the root and the footballers are its
// children, so one root position stands for the whole side. The input driver must be on for the
// stick to count, and StartPlaying is what turns it on.
void expectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Gives world positions in the order the component search finds them, which the starting team test
// expects to match the order of the footballers. A side without marks gives an empty list.
std::vector<glm::vec3> markPositions(engine::core::SceneObject& root) {
    std::vector<glm::vec3> out;
    for (auto* m : root.GetComponentsInChildren<match::PlayerFormationMark>()) {
        out.push_back(m->GetTransform().Position());
    }
    return out;
}

class FormationInPlayTest : public MatchWorld {
protected:
    void SetUp() override { BuildWorld(); }
};

TEST_F(FormationInPlayTest, TheStartingTeamStandsOnItsCellsWithMarksAndItsLimits) {
    // The last argument holds back the start of play, so the test sees the side as Init leaves it:
    // standing, with its driver off.
    StartMatch(StartingTeam(), Team({{1, 7, 4}}), false, false);
    ASSERT_EQ(Player().Slots().size(), 2u);
    expectVec(PlayerFootballer(0).GetTransform().Position(), {-1.525f, 0.5f, -13.75f});
    expectVec(PlayerFootballer(1).GetTransform().Position(), {1.525f, 0.5f, -13.75f});
    EXPECT_EQ(PlayerFootballer(0).Object().Parent(), &PlayerRoot());
    const auto marks = markPositions(PlayerRoot());
    ASSERT_EQ(marks.size(), 2u);
    // Each mark shares x and z with its footballer and sits 0.2 higher.
    expectVec(marks[0], {-1.525f, 0.7f, -13.75f});
    expectVec(marks[1], {1.525f, 0.7f, -13.75f});
    auto* mark = PlayerRoot().GetComponentInChildren<match::PlayerFormationMark>();
    EXPECT_EQ(mark->Color(), Player().marksColor);
    EXPECT_NE(Player().marksColor, Bot().marksColor) << "each side has its colour";
    // Limits are offsets of the root, not places on the pitch. The outermost footballers stand at
    // x = -1.525 and 1.525, so 12.725 more reaches 14.25 on either side. Along z, -13.75 - 13 =
    // -26.75 and -13.75 + 40.5 = 26.75.
    EXPECT_NEAR(Player().Limits().HorizontalLimit.x, -12.725f, 1e-3f);
    EXPECT_NEAR(Player().Limits().HorizontalLimit.y, 12.725f, 1e-3f);
    EXPECT_NEAR(Player().Limits().VerticalLimit.x, -13.0f, 1e-3f);
    EXPECT_NEAR(Player().Limits().VerticalLimit.y, 40.5f, 1e-3f);
    // One subscription for each footballer; more would mean that a footballer hears the same input
    // twice.
    EXPECT_EQ(Player().onInputChangeEvents.size(), 2u);
    EXPECT_EQ(Player().onRotationchangeEvents.size(), 2u);
    EXPECT_EQ(Player().CurrentState(), SideState::Standing) << "Init leaves the side standing";
    EXPECT_FALSE(parts.userMovement->IsOn());
}

TEST_F(FormationInPlayTest, OneFootballersPlaceCanReachEveryCornerOfThePitch) {
    StartMatch(Team({{2, 7, 3}}), Team({{1, 7, 4}}), false, false);
    // A single footballer off the centre gives uneven limits, but its place plus each limit must
    // still land on the edge of the pitch.
    const glm::vec3 home = PlayerFootballer(0).ParentTransform();
    const auto& l = Player().Limits();
    EXPECT_NEAR(home.x + l.HorizontalLimit.x, -14.25f, 1e-3f);
    EXPECT_NEAR(home.x + l.HorizontalLimit.y, 14.25f, 1e-3f);
    EXPECT_NEAR(home.z + l.VerticalLimit.x, -26.75f, 1e-3f);
    EXPECT_NEAR(home.z + l.VerticalLimit.y, 26.75f, 1e-3f);
}

TEST_F(FormationInPlayTest, AnEmptyListBuildsNoFootballersAndItsDriverMovesNothing) {
    // A null team for the computer ends up like an empty list: no footballers.
    StartMatch(Team({}), nullptr);
    EXPECT_TRUE(Player().Slots().empty());
    EXPECT_TRUE(Bot().Slots().empty());
    EXPECT_TRUE(markPositions(PlayerRoot()).empty());
    // With nobody to measure, the limits are those of the pitch itself, as if one footballer stood
    // at the origin.
    EXPECT_NEAR(Player().Limits().HorizontalLimit.x, -14.25f, 1e-4f);
    EXPECT_NEAR(Player().Limits().VerticalLimit.y, 26.75f, 1e-4f);
    EXPECT_EQ(Player().CurrentState(), SideState::Playing);
    Stick({1, 1});
    Steps(100);
    expectVec(PlayerRoot().GetTransform().Position(), {0, 0, 0});
    expectVec(BotRoot().GetTransform().Position(), {0, 0, 0});
    // A goal and a freeze must also pass with no footballers to tell. The 300 steps outlast both
    // the 4 s slide and the 1 s freeze, and the side still waits for StartPlaying.
    Player().OnGoal(true);
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 1.0f);
    Steps(300);
    EXPECT_EQ(Player().CurrentState(), SideState::MovingToStartPosition);
}

TEST_F(FormationInPlayTest, StartAndStopSetTheirStateFromAnyState) {
    StartMatch(StartingTeam(), Team({{1, 7, 4}}));
    EXPECT_TRUE(parts.userMovement->IsOn());
    Player().OnGoal(true);
    EXPECT_FALSE(parts.userMovement->IsOn());
    // No steps run in this test, so the slide has only just begun here and the 2 s freeze below
    // has not run out: both calls cut a state short.
    Player().StartPlaying();
    EXPECT_EQ(Player().CurrentState(), SideState::Playing);
    EXPECT_TRUE(parts.userMovement->IsOn());
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 2.0f);
    EXPECT_EQ(Player().CurrentState(), SideState::Frozen);
    EXPECT_FALSE(parts.userMovement->IsOn());
    Player().StopPlaying();
    EXPECT_EQ(Player().CurrentState(), SideState::Standing);
    // Stopping twice must change nothing.
    Player().StopPlaying();
    EXPECT_EQ(Player().CurrentState(), SideState::Standing);
    Player().StartPlaying();
    EXPECT_EQ(Player().CurrentState(), SideState::Playing);
}

TEST_F(FormationInPlayTest, AfterAGoalTheSideSlidesHomeIn4SecondsAndWaitsForTheRestart) {
    StartMatch(StartingTeam(), Team({{1, 7, 4}}));
    Stick({1, 0});
    // 0.8 s of full stick takes the side more than 3 units from home, enough for a slide that can
    // be measured.
    Steps(40);
    Stick({0, 0});
    Steps(2);
    const glm::vec3 away = PlayerRoot().GetTransform().Position();
    ASSERT_GT(away.x, 3.0f);
    Player().OnGoal(true);
    // Footballers in play face the way of the slide: toward the origin.
    const glm::vec3 facing = PlayerFootballer(0).GetTransform().Forward();
    // The side went off along +X, so the way home is -X and the facing's x comes close to -1.
    EXPECT_LT(facing.x, -0.99f);
    EXPECT_EQ(PlayerFootballer(0).State(), State::RunningToStartPosition);
    Steps(100);  // 2 s: half way
    // Half the time gives half the distance, so the slide runs at an even speed: from x = 4 it
    // would be at 2.
    EXPECT_NEAR(PlayerRoot().GetTransform().Position().x, away.x * 0.5f, 0.1f);
    // 201 steps in all are 4.02 s, just past the end of the slide.
    Steps(101);
    expectVec(PlayerRoot().GetTransform().Position(), {0, 0, 0});
    EXPECT_EQ(PlayerFootballer(0).State(), State::Playing);
    EXPECT_GT(PlayerFootballer(0).GetTransform().Forward().z, 0.99f) << "faces the computer's end again";
    // On arrival the footballers go back to Playing, but the side keeps its state; that is what
    // holds the stick off until the restart.
    EXPECT_EQ(Player().CurrentState(), SideState::MovingToStartPosition);
    Stick({1, 0});
    Steps(20);
    expectVec(PlayerRoot().GetTransform().Position(), {0, 0, 0});
    EXPECT_FALSE(parts.userMovement->IsOn()) << "the driver stays off until play restarts";
    Player().StartPlaying();
    Steps(10);
    EXPECT_GT(PlayerRoot().GetTransform().Position().x, 0.5f) << "a stick still held moves the side at once";
}

TEST_F(FormationInPlayTest, TheScoringSideCheersAndTheOtherIsSad) {
    struct Case {
        const char* name;
        bool playerScored;
        bool playerHappy;
    };
    const Case cases[] = {
        {"player scores", true, true},
        {"computer scores", false, false},
    };
    StartMatch(StartingTeam(), Team({{1, 7, 4}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides get the same flag, told from the player's view, and each works out its own
        // mood. With false the player's footballers are sad and the computer's happy.
        Player().OnGoal(c.playerScored);
        Bot().OnGoal(c.playerScored);
        auto* mine = PlayerFootballer(0).animator.Get()->animator.Get();
        auto* theirs = BotFootballer(0).animator.Get()->animator.Get();
        EXPECT_EQ(mine->GetBool("Happy"), c.playerHappy);
        EXPECT_EQ(mine->GetBool("Sad"), !c.playerHappy);
        EXPECT_EQ(theirs->GetBool("Happy"), !c.playerHappy);
        EXPECT_EQ(theirs->GetBool("Sad"), c.playerHappy);
        EXPECT_TRUE(mine->GetBool("Running"));
        // Just over 4 s: the slide ends, and the mood and the running must end with it.
        Steps(201);
        EXPECT_FALSE(mine->GetBool("Happy"));
        EXPECT_FALSE(mine->GetBool("Sad"));
        EXPECT_FALSE(mine->GetBool("Running"));
        EXPECT_GT(BotFootballer(0).GetTransform().Forward().z, -1.01f);
        EXPECT_LT(BotFootballer(0).GetTransform().Forward().z, -0.99f)
            << "the computer faces the player's end";
        // Both cases share one match, so play restarts here and the second goal also finds the
        // sides playing.
        Player().StartPlaying();
        Bot().StartPlaying();
    }
}

}  // namespace
