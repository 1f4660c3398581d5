// The match footballer: knock-outs by level, the get-back, freezing, charges and the kick's aim.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/formation/TeamKit.h"
#include "game/match/ball/BallObject.h"
#include "support/MatchWorld.h"

namespace {

using namespace game;
using match::FormationPlayerObject;
using match_world::MatchWorld;
using match_world::StartingTeam;
using match_world::Team;

// Plays out contacts, freezes, charges and kicks on a small match world and reads the footballers'
// states back. SetUp must build the world before StartMatch puts the two teams on it. Footballers
// are then fetched by their index in the team list, brought together with Touch, and time moves on
// with Steps, one step being 0.02 s. Freezes and goals go in through the side, which passes them
// on to its footballers, so these tests cover that path too.
class FootballerTest : public MatchWorld {
protected:
    void SetUp() override { BuildWorld(); }
    // Reads the flag that drives the animation, not State, so a test can tell a footballer's state
    // apart from what it shows on screen.
    bool running(FormationPlayerObject& f) { return f.animator.Get()->animator.Get()->GetBool("Running"); }
};

TEST_F(FootballerTest, OpponentsKnockOutByLevelAndTeamMatesNeverDo) {
    struct Case {
        const char* name;
        int mine, theirs;
        bool sameSide;
        bool mineOut, theirsOut;
    };
    // The first number in a Team entry is the level. With 3 against 2 only the level 2 goes down;
    // with 2 against 2 both do.
    const Case cases[] = {
        {"equal levels: both go down", 2, 2, false, true, true},
        {"higher level: only the lower one goes down", 3, 2, false, false, true},
        {"lower level: it goes down", 1, 4, false, true, false},
        {"team-mates: nothing, whatever their levels", 1, 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case: a knock-out changes the footballers for the rest of the match.
        Eng().LoadSceneNow(0);
        if (c.sameSide) {
            // Team-mates both come from the player's list, at indices 0 and 1; the computer's
            // footballer only fills the other side and is never touched.
            StartMatch(Team({{c.mine, 1, 1}, {c.theirs, 1, 8}}), Team({{1, 9, 4}}), false);
        } else {
            StartMatch(Team({{c.mine, 1, 1}}), Team({{c.theirs, 9, 8}}), false);
        }
        FormationPlayerObject& a = PlayerFootballer(0);
        FormationPlayerObject& b = c.sameSide ? PlayerFootballer(1) : BotFootballer(0);
        Touch(a, b);
        // Compared as booleans in both directions, so a footballer that goes down when it should
        // stay up fails the case as well.
        EXPECT_EQ(a.State() == State::KnockedOut, c.mineOut);
        EXPECT_EQ(b.State() == State::KnockedOut, c.theirsOut);
        if (c.mineOut) {
            EXPECT_EQ(a.Object().Parent(), nullptr) << "a knocked-out footballer leaves the formation";
            EXPECT_FALSE(Body(a).ActiveSelf()) << "lying down it has no contacts";
            EXPECT_TRUE(a.ragdoll->IsRagdollActive());
            EXPECT_FALSE(a.animator->animator->Enabled());
        }
    }
}

TEST_F(FootballerTest, AFrozenFootballerIsNotKnockedOutButItsTouchStillCounts) {
    StartMatch(Team({{2, 1, 1}}), Team({{3, 9, 8}, {2, 9, 1}}), false);
    // The call goes to the side that suffers the power-up, so it is the player's own footballer
    // that freezes.
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 4.0f);
    FormationPlayerObject& frozen = PlayerFootballer(0);
    ASSERT_EQ(frozen.State(), State::Frozen);
    EXPECT_TRUE(frozen.iceCube->ActiveSelf());
    Touch(frozen, BotFootballer(0));  // a level 3 against the frozen level 2
    EXPECT_EQ(frozen.State(), State::Frozen);
    EXPECT_EQ(BotFootballer(0).State(), State::Playing);
    // Unfrozen, 2 against 2 would put both down. Here the frozen one is spared, while the other
    // still falls by the usual level rule.
    Touch(frozen, BotFootballer(1));  // a level 2: not above the frozen one
    EXPECT_EQ(frozen.State(), State::Frozen);
    EXPECT_EQ(BotFootballer(1).State(), State::KnockedOut);
}

TEST_F(FootballerTest, AKnockedOutFootballerLies3SecondsThenRunsBackAt10UnitsASecond) {
    StartMatch(Team({{1, 1, 1}}), Team({{1, 9, 8}}), false);
    FormationPlayerObject& f = PlayerFootballer(0);
    Stick({1, 0});  // the side keeps moving while its footballer is down
    Steps(2);
    Touch(f, BotFootballer(0));
    ASSERT_EQ(f.State(), State::KnockedOut);
    for (const auto& r : f.ragdoll->JointRigidbodies()) EXPECT_FALSE(r->IsKinematic()) << "limp";
    // Kept to show that the footballer's own transform does not move while it is down, even though
    // its side moves on.
    const glm::vec3 lying = f.GetTransform().Position();
    // 149 steps of 0.02 s make 2.98 s, just short of the get-up; the two steps further down bring
    // it to 3.02 s.
    Steps(149);
    EXPECT_EQ(f.State(), State::KnockedOut) << "2.98 s";
    Stick({0, 0});
    Steps(2);
    ASSERT_EQ(f.State(), State::OutOfFormation) << "3 s";
    EXPECT_TRUE(f.IsMovingBackToFormation());
    EXPECT_TRUE(Body(f).ActiveSelf());
    EXPECT_TRUE(running(f));
    EXPECT_EQ(f.GetTransform().Position(), lying) << "it got up where it lay";
    for (const auto& r : f.ragdoll->JointRigidbodies())
        EXPECT_TRUE(r->IsKinematic()) << r->Object().Name() << ": standing, the animation moves it again";
    const glm::vec3 p0 = f.GetTransform().Position();
    // 5 steps are 0.1 s, which at 10 units a second gives a distance of 1.
    Steps(5);
    EXPECT_NEAR(glm::distance(f.GetTransform().Position(), p0), 1.0f, 1e-3f) << "10 units a second";
    // Another 4 s, room for about 40 units of running, so it catches up with its place.
    Steps(200);
    EXPECT_EQ(f.State(), State::Playing);
    EXPECT_FALSE(f.IsMovingBackToFormation());
    EXPECT_EQ(f.Object().Parent(), &PlayerRoot());
    // An exact comparison: on arrival it is put on its place in the formation, not just left near
    // it.
    EXPECT_EQ(f.GetTransform().LocalPosition(), f.ParentTransform());
    EXPECT_FALSE(running(f)) << "the running animation follows the input: the stick was let go";
}

TEST_F(FootballerTest, AKnockOutBeforeAGoalGetsUpAtOnceAndRunsAfterItsSideWhenItsTimeComes) {
    StartMatch(Team({{1, 1, 1}}), Team({{1, 9, 8}}), false);
    FormationPlayerObject& f = PlayerFootballer(0);
    Touch(f, BotFootballer(0));
    Stick({1, 0});  // its side moves on without it
    Steps(50);
    Stick({0, 0});
    // False means that the computer scored. The goal comes about 1 s into the 3 s knock-out, so
    // the get-back is still to come.
    Player().OnGoal(false);
    EXPECT_EQ(f.State(), State::RunningToStartPosition);
    EXPECT_TRUE(f.animator->animator->Enabled()) << "stood up at the goal";
    const glm::vec3 stays = f.GetTransform().Position();
    // The get-back is counted from the knock-out, not from the goal: 50 + 90 steps are 2.8 s, and
    // the next 15 take it to 3.1 s.
    Steps(90);
    EXPECT_EQ(f.GetTransform().Position(), stays) << "it waits for its get-back";
    Steps(15);
    EXPECT_TRUE(f.IsMovingBackToFormation());
    EXPECT_EQ(f.State(), State::OutOfFormation) << "the get-back comes whatever the state";
    Steps(100);  // the slide is over (4 s) and it has arrived
    EXPECT_EQ(f.State(), State::Playing);
    EXPECT_EQ(f.Object().Parent(), &PlayerRoot());
}

TEST_F(FootballerTest, FreezeAndThawTouchOnlyPlayingFootballers) {
    StartMatch(Team({{1, 1, 1}, {1, 1, 8}}), Team({{1, 9, 8}}), false);
    // The knock-out has to come before the freeze, so that the freeze meets one footballer in play
    // and one on the ground.
    Touch(PlayerFootballer(1), BotFootballer(0));  // the second lies down
    Stick({1, 0});
    Steps(2);
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 1.0f);
    EXPECT_EQ(PlayerFootballer(0).State(), State::Frozen);
    EXPECT_EQ(PlayerFootballer(1).State(), State::KnockedOut);
    EXPECT_FALSE(PlayerFootballer(1).iceCube->ActiveSelf());
    // The 1 s freeze is 50 steps; two more carry the test past its end.
    Steps(52);
    EXPECT_EQ(PlayerFootballer(0).State(), State::Playing);
    EXPECT_FALSE(PlayerFootballer(0).iceCube->ActiveSelf());
    EXPECT_TRUE(running(PlayerFootballer(0))) << "thawed, it runs with the stick still held";
}

TEST_F(FootballerTest, AChargeIsTakenOnceAndTheKickAimDependsOnTheSide) {
    StartMatch(StartingTeam(), Team({{1, 9, 4}}), true);
    FormationPlayerObject& mine = PlayerFootballer(0);
    EXPECT_FALSE(mine.UseChargablePowerup().has_value());
    mine.AddChargablePowerUp(CollectablePowerUp::FireBall);
    // Using the charge hands it over and clears it, so the next call returns an empty optional, as
    // the call before any charge did.
    EXPECT_EQ(mine.UseChargablePowerup(), CollectablePowerUp::FireBall);
    EXPECT_FALSE(mine.UseChargablePowerup().has_value());

    EXPECT_NEAR(mine.GetShootDirection().z, 1.0f, 1e-5f)
        << "the player's footballers shoot the way they face";
    struct Case {
        const char* name;
        float ballX;
        glm::vec3 aim;
    };
    // The computer aims at x = 0, z = -24. From a ball at (14, 5) that is (-14, -29), which
    // normalizes to about (-0.43, -0.90); from x = 0 it is straight down -Z.
    const Case cases[] = {
        {"ball in the middle", 0.0f, {0, 0, -1}},
        {"ball far to the side", 14.0f, glm::normalize(glm::vec3(-14, 0, -29))},
    };
    FormationPlayerObject& theirs = BotFootballer(0);
    EXPECT_NEAR(theirs.GetShootDirection().z, -1.0f, 1e-6f) << "before it has met the ball";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinBall({c.ballX, 0.5f, 5});
        // The footballer has to meet the ball at its new place first, since before any contact it
        // just shoots straight ahead.
        Touch(theirs, ball->Object());
        const glm::vec3 d = theirs.GetShootDirection();
        EXPECT_NEAR(d.x, c.aim.x, 1e-4f);
        // The aim stays level although the ball is pinned at a height of 0.5.
        EXPECT_NEAR(d.y, 0.0f, 1e-6f);
        EXPECT_NEAR(d.z, c.aim.z, 1e-4f);
    }
}

TEST_F(FootballerTest, EachSideWearsItsOwnKitFromTheOneTemplate) {
    // Both are level 3, so a difference in colour cannot come from the level.
    StartMatch(Team({{3, 1, 1}}), Team({{3, 9, 8}}), false);
    auto* mine = PlayerFootballer(0).Object().GetComponent<formation::TeamKit>();
    auto* theirs = BotFootballer(0).Object().GetComponent<formation::TeamKit>();
    ASSERT_NE(mine, nullptr);
    ASSERT_FALSE(mine->parts.empty());
    int differ = 0;
    // Both kits come from one template, so the same index is the same part on either side. Parts
    // may share a colour; one that differs is enough.
    for (std::size_t i = 0; i < mine->parts.size(); ++i) {
        if (mine->parts[i].renderer->color != theirs->parts[i].renderer->color) ++differ;
    }
    EXPECT_GT(differ, 0) << "the shirts differ";
    // The player's shirts lean blue, the computer's red.
    const glm::vec4 shirtMine = mine->parts.front().renderer->color;
    EXPECT_EQ(shirtMine, mine->parts.front().playerColor);
    EXPECT_EQ(theirs->parts.front().renderer->color, theirs->parts.front().opponentColor);
}

}  // namespace
