// Power-ups on the formations: speed and freeze with their timers, the fire charge, hand-ons.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/match/ball/BallObject.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/UserMovement.h"
#include "support/MatchWorld.h"

namespace {

using namespace game;
using match::FormationPlayerObject;
using match_world::MatchWorld;
using match_world::StartingTeam;
using match_world::Team;

// Starts each test in a running match with the ball parked, so that effects come only from the
// touches and calls a test makes. One fixed step is 0.02 s, so 50 steps make a second.
class PowerUpEffectsTest : public MatchWorld {
protected:
    void SetUp() override {
        BuildWorld();
        StartMatch(StartingTeam(), Team({{2, 7, 3}, {2, 7, 6}}), true);
        // The ball out of the way: the computer's side heads for its start target and wanders.
        ball->Object().GetTransform().SetPosition({-15, 0.5f, 25});
        // A kinematic body is not moved by forces or gravity, so the ball stays parked. A test
        // that wants it kicked has to switch this off again.
        auto* rb = ball->Object().GetComponent<engine::physics::RigidBody>();
        rb->SetKinematic(true);
    }
    // A power-up of `kind` collected by the player's first footballer.
    void Collect(CollectablePowerUp kind) { Touch(PlayerFootballer(0), PowerUp(kind, {20, 0, 0})); }
    // True only if every footballer's trail is on; a false result proves no more than that one of
    // them is off.
    bool trails() {
        for (std::size_t i = 0; i < Player().Slots().size(); ++i) {
            if (!PlayerFootballer(i).runTrail->ActiveSelf()) return false;
        }
        return true;
    }
};

TEST_F(PowerUpEffectsTest, ACollectedPowerUpIsReportedWithItsTimeAndLeavesThePitch) {
    struct Case {
        const char* name;
        CollectablePowerUp kind;
        GlobalPowerups handed;
    };
    const Case cases[] = {
        {"freeze goes to the match flow", CollectablePowerUp::FreezeOpponent, GlobalPowerups::FreezeOpponent},
        {"big ball goes to the match flow", CollectablePowerUp::BigBall, GlobalPowerups::BigBall},
        {"bouncy ball goes to the match flow", CollectablePowerUp::BouncyBall, GlobalPowerups::BouncyBall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the check below wants exactly one report per power-up.
        handedOn.clear();
        engine::core::SceneObject& p = PowerUp(c.kind, {20, 0, 0});
        Touch(PlayerFootballer(0), p);
        ASSERT_EQ(handedOn.size(), 1u);
        // The flag is true for a power-up taken by the player's side; the kind and the effect time
        // follow it.
        EXPECT_TRUE(std::get<0>(handedOn[0]));
        EXPECT_EQ(std::get<1>(handedOn[0]), c.handed);
        EXPECT_GT(std::get<2>(handedOn[0]), 0.0f) << "the template's effect time";
        EXPECT_FALSE(p.ActiveSelf()) << "back in its pool";
    }
    handedOn.clear();
    Collect(CollectablePowerUp::MovementSpeed);
    Collect(CollectablePowerUp::FireBall);
    EXPECT_TRUE(handedOn.empty()) << "speed and fire stay with the side";
}

// The second pick-up comes at 3 s, so the boost should end at 3 + 5 = 8 s. At 7 s (350 steps) the
// first timer would have ended it; at 8.04 s (402 steps) added times, 10 s in all, would still
// keep it going. The multiplier stays at 2 throughout, so boosts do not multiply either.
TEST_F(PowerUpEffectsTest, ASecondSpeedPowerUpRestartsTheTimerInsteadOfAddingToIt) {
    Collect(CollectablePowerUp::MovementSpeed);  // 5 s on the template
    EXPECT_EQ(Player().CurrentState(), SideState::SpeedIncreased);
    EXPECT_EQ(parts.userMovement->SpeedMultiplier(), 2.0f);
    EXPECT_TRUE(trails());
    Steps(150);  // 3 s
    Collect(CollectablePowerUp::MovementSpeed);
    Steps(200);  // 7 s: the first would have ended at 5
    EXPECT_EQ(parts.userMovement->SpeedMultiplier(), 2.0f);
    EXPECT_TRUE(trails());
    Steps(52);  // just past 8 s
    EXPECT_EQ(parts.userMovement->SpeedMultiplier(), 1.0f);
    EXPECT_FALSE(trails());
    EXPECT_EQ(Player().CurrentState(), SideState::Playing);
}

// The second freeze comes at 2 s, which moves the thaw from 4 s to 6 s. The checks fall on both
// sides of it: 280 steps are 5.6 s, 305 steps are 6.1 s.
TEST_F(PowerUpEffectsTest, ASecondFreezeRestartsTheThawTimer) {
    Bot().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 4.0f);
    EXPECT_EQ(Bot().CurrentState(), SideState::Frozen);
    EXPECT_TRUE(BotFootballer(0).iceCube->ActiveSelf());
    EXPECT_FALSE(parts.dummyMovement->IsOn());
    // Taken once the freeze has begun and later compared exactly, so even a small drift of the
    // side would fail the test.
    const glm::vec3 held = BotRoot().GetTransform().Position();
    Steps(100);
    Bot().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 4.0f);
    Steps(180);  // 5.6 s
    EXPECT_EQ(BotRoot().GetTransform().Position(), held) << "still frozen after the first freeze's end";
    EXPECT_EQ(Bot().CurrentState(), SideState::Frozen);
    Steps(25);  // past 6 s
    EXPECT_EQ(Bot().CurrentState(), SideState::Playing);
    EXPECT_FALSE(BotFootballer(0).iceCube->ActiveSelf());
    EXPECT_TRUE(parts.dummyMovement->IsOn());
    Steps(10);
    EXPECT_NE(BotRoot().GetTransform().Position(), held) << "moving again";
}

TEST_F(PowerUpEffectsTest, AFreezeBeforeKickOffOrDuringTheSlideHomeIsIgnored) {
    Bot().StopPlaying();
    Bot().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 4.0f);
    EXPECT_EQ(Bot().CurrentState(), SideState::Standing);
    EXPECT_FALSE(BotFootballer(0).iceCube->ActiveSelf());
    Bot().StartPlaying();
    // A goal sends the side sliding home. The freeze that follows must not replace that state, or
    // the slide would be cut short.
    Bot().OnGoal(true);
    Bot().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 4.0f);
    EXPECT_EQ(Bot().CurrentState(), SideState::MovingToStartPosition);
    EXPECT_FALSE(BotFootballer(0).iceCube->ActiveSelf());
    Bot().OnOpponentUsedPowerup(CollectablePowerUp::BigBall, 4.0f);  // not a kind that freezes
    EXPECT_EQ(Bot().CurrentState(), SideState::MovingToStartPosition);
}

TEST_F(PowerUpEffectsTest, SpeedCollectedWhileFrozenIsLostAndAFreezeDuringSpeedThawsIntoIt) {
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 2.0f);
    Collect(CollectablePowerUp::MovementSpeed);
    EXPECT_EQ(Player().CurrentState(), SideState::Frozen);
    EXPECT_EQ(parts.userMovement->SpeedMultiplier(), 1.0f) << "lost";
    // 2.2 s, past the 2 s freeze. The state is then Playing and not SpeedIncreased, so the boost
    // was dropped and not put off until the thaw.
    Steps(110);
    ASSERT_EQ(Player().CurrentState(), SideState::Playing);
    Collect(CollectablePowerUp::MovementSpeed);  // 5 s
    Player().OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, 1.0f);
    EXPECT_EQ(Player().CurrentState(), SideState::Frozen);
    EXPECT_FALSE(parts.userMovement->IsOn());
    // 1.2 s: the 1 s freeze is over while about 3.8 s of the boost remain.
    Steps(60);
    // The thaw sets Playing even though the boost still runs, so the state alone does not tell
    // whether a side is fast; the multiplier does.
    EXPECT_EQ(Player().CurrentState(), SideState::Playing);
    EXPECT_TRUE(parts.userMovement->IsOn());
    EXPECT_EQ(parts.userMovement->SpeedMultiplier(), 2.0f) << "thawed into the boost that still runs";
}

TEST_F(PowerUpEffectsTest, AFireChargeGoesToTheWholeSideAndItsKickKnocksOutOneFootballer) {
    Collect(CollectablePowerUp::FireBall);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(PlayerFootballer(i).ChargablePowerUp(), CollectablePowerUp::FireBall);
        EXPECT_EQ(PlayerFootballer(i).meshRenderers.front()->material,
                  PlayerFootballer(i).fireChargedMaterial);
    }
    auto* rb = ball->Object().GetComponent<engine::physics::RigidBody>();
    rb->SetKinematic(false);
    Steps(10);                                   // past the ball's 0.1 s between kicks since it was set up
    // Footballer 1 kicks although footballer 0 collected the power-up. The charge belongs to the
    // side, so one kick clears it, and the fire material with it, from both.
    Touch(PlayerFootballer(1), ball->Object());  // the kick uses the charge
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(PlayerFootballer(i).ChargablePowerUp().has_value());
        EXPECT_EQ(PlayerFootballer(i).meshRenderers.front()->material, PlayerFootballer(i).defaultMaterial);
        EXPECT_FALSE(PlayerFootballer(i).CanBeKnocked()) << "immune to the ball for 0.5 s";
    }
    // This touch must leave the ball's knock-out permission unspent. Asking the ball uses the
    // permission up, so had the immune footballer spent it, the opponent touched next would stay
    // on his feet.
    Touch(PlayerFootballer(0), ball->Object());
    EXPECT_EQ(PlayerFootballer(0).State(), State::Playing) << "the kicking side is safe";
    Touch(BotFootballer(0), ball->Object());
    EXPECT_EQ(BotFootballer(0).State(), State::KnockedOut) << "the first to touch the burning ball";
    Touch(BotFootballer(1), ball->Object());
    EXPECT_EQ(BotFootballer(1).State(), State::Playing) << "only one per fire";
    // 0.52 s, just past the 0.5 s of immunity.
    Steps(26);
    EXPECT_TRUE(PlayerFootballer(0).CanBeKnocked());
}

}  // namespace
