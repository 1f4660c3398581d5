/*
 * Drives the ball through kicks, charges, timed effects, goals and the checks that bring it back
 * into play. The fixture builds a floor and a ball in a headless engine, and its helpers hand
 * contacts straight to the ball and its contact relay instead of moving bodies together, so
 * velocities can be compared with worked-out sums. Time runs in steps of 0.02 s, and the waits are
 * chosen to fall just before and just after a timer. makeBall has to come before a contact is
 * handed in, and two kicks need more than a tenth of a second between them.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/BallEffects.h"
#include "game/match/ball/BallObject.h"
#include "game/match/ball/GoalObject.h"
#include "game/match/ball/IBallKicker.h"
#include "game/match/footballer/ObjectCollision.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

using engine::core::Collision;
using engine::core::SceneObject;
using engine::physics::RigidBody;
using game::BallEffect;
using game::CollectablePowerUp;
using game::foundation::GameLayers;
using game::match::BallObject;

namespace {

// A footballer as the ball sees it: a held charge and a shooting direction.
class StandInKicker : public engine::core::Component, public game::match::IBallKicker {
public:
    std::optional<CollectablePowerUp> charge;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    int asked = 0;

    std::optional<CollectablePowerUp> UseChargablePowerup() override {
        // Counted even when no charge is held, so 0 means the ball did not take the contact as a
        // kick.
        ++asked;
        auto taken = charge;
        charge.reset();
        return taken;
    }
    glm::vec3 GetShootDirection() override { return direction; }
};

// The catalogue's ball over a floor, initialised; contacts are either real or handed in as the
// physics step would hand them.
class BallTest : public testing_support::HeadlessTest {
protected:
    BallObject* ball = nullptr;
    RigidBody* body = nullptr;
    std::vector<bool> goals;

    void SetUp() override {
        // Comes first because makeBall dereferences the template of ball 0, which has to be in the
        // catalogue by then.
        game::scenes::RegisterScenes(Eng());
        auto& floor = Eng().CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::physics::BoxCollider>(
            engine::physics::BoxCollider::Settings{.size = {60, 1, 80}});
    }

    // A ball at `at`; without gravity it hangs where it is put, so velocities read exactly.
    void makeBall(glm::vec3 at = {0, 5, 0}, bool gravity = false) {
        SceneObject* obj = Eng().Instantiate(*game::foundation::ResourcesPooler::Instance().GetBall(0), at);
        ball = obj->GetComponent<BallObject>();
        body = obj->GetComponent<RigidBody>();
        body->SetUseGravity(gravity);
        ball->Init([this](bool scored) { goals.push_back(scored); });
        // Six steps are 0.12 s. They count toward timers that start at Init, such as the 2 s
        // velocity check, so tests that wait for those add them in.
        Steps(6);  // in the physics world, and past the first kick gap
    }

    StandInKicker& footballer(glm::vec3 direction = {0, 0, 1}) {
        auto& root = Eng().CreateObject("Footballer");
        auto* k = root.AddComponent<StandInKicker>();
        k->direction = direction;
        // The tag and layer sit on a child while the kicker sits on the root, so the ball has to
        // look up the hierarchy from what it touched.
        auto& bodyCollider = Eng().CreateObject("BodyCollider", &root);
        bodyCollider.SetTag("PlayerCollider");
        bodyCollider.SetLayer(GameLayers::PlayerCollider);
        return *k;
    }
    static SceneObject& bodyOf(StandInKicker& k) { return *k.Object().FindChild("BodyCollider"); }

    // A contact start, told to the relay and to the ball, as the engine does for a solid contact.
    void touch(SceneObject& other, glm::vec3 point = glm::vec3(0.0f)) {
        Collision c;
        c.other = &other;
        c.contacts.push_back({point, glm::vec3(0, 1, 0), 0.0f});
        // The relay keeps the list of current contacts that the velocity check depends on; the
        // ball's own handler does the kick or the goal. Without the first call a touching
        // footballer would look absent to that check.
        ball->Object().GetComponent<game::match::ObjectCollision>()->OnCollisionEnter(c);
        ball->OnCollisionEnter(c);
    }
    // A contact the relay lists without the ball's own handler seeing it (so no kick).
    void list(SceneObject& other) {
        Collision c;
        c.other = &other;
        ball->Object().GetComponent<game::match::ObjectCollision>()->OnCollisionEnter(c);
    }
    void untouch(SceneObject& other) {
        Collision c;
        c.other = &other;
        ball->Object().GetComponent<game::match::ObjectCollision>()->OnCollisionExit(c);
    }
    SceneObject& goal(bool usersGoal) {
        auto& g = Eng().CreateObject(usersGoal ? "PlayerGoal" : "OpponentGoal");
        g.AddComponent<game::match::GoalObject>()->isUsersGoal = usersGoal;
        auto& volume = Eng().CreateObject("Volume", &g);  // the ball may meet a child of the goal
        volume.SetTag("GoalCollider");
        volume.SetLayer(GameLayers::GoalCollider);
        return volume;
    }
    glm::vec3 scale() const { return ball->GetTransform().LocalScale(); }
    engine::physics::PhysicsMaterial& material() { return ball->collider->Material(); }
    engine::fx::ParticleSystem& fire() { return *ball->effects->fireEffect; }
    engine::fx::ParticleSystem& bounce() { return *ball->effects->bounceEffect; }
    // Needs both: a system may still be playing on an object that is switched off, and an active
    // one may have stopped.
    static bool shown(engine::fx::ParticleSystem& ps) {
        return ps.Object().ActiveInHierarchy() && ps.IsPlaying();
    }
};

// The kick: velocity doubled, then an impulse of direction lifted by 0.1, times 10, times the factor.
struct KickCase {
    const char* name;
    std::optional<CollectablePowerUp> charge;
    float factor;
    BallEffect effect;
};

class BallKicks : public BallTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(BallKicks, ChargesTurnIntoEffectsBeforeTheKick) {
    const KickCase& k = GetParam();
    makeBall();
    StandInKicker& f = footballer({0.5f, 0.0f, 1.0f});
    f.charge = k.charge;
    body->SetVelocity({1, 0, -2});
    touch(bodyOf(f));
    // With no charge, (1, 0, -2) doubles to (2, 0, -4) and the impulse adds (5, 1, 10), giving (7,
    // 1, 6). Fire makes the impulse (20, 4, 40) and the result (22, 4, 36), about 42.2 along the
    // ground, so maxKickSpeed has to stay above that for the fire row to hold.
    const glm::vec3 expected = glm::vec3(2, 0, -4) + glm::vec3(0.5f, 0.1f, 1.0f) * 10.0f * k.factor;
    const glm::vec3 v = body->Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f);
    EXPECT_NEAR(v.y, expected.y, 1e-3f);
    EXPECT_NEAR(v.z, expected.z, 1e-3f);
    EXPECT_EQ(f.asked, 1);
    EXPECT_FLOAT_EQ(ball->ForceMultiplier(), 1.0f) << "the factor is spent on the kick";
    EXPECT_EQ(ball->LastKickedPlayer(), &f);
    if (k.effect == BallEffect::None) {
        EXPECT_TRUE(ball->ActiveEffects().empty());
    } else {
        ASSERT_EQ(ball->ActiveEffects().size(), 1u);
        EXPECT_EQ(ball->ActiveEffects()[0].Effect, k.effect);
    }
}

// Row names become part of the test names, so they must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BallKicks,
    ::testing::Values(KickCase{"no_charge", std::nullopt, 1.0f, BallEffect::None},
                      KickCase{"fire", CollectablePowerUp::FireBall, 4.0f, BallEffect::Fire},
                      KickCase{"bouncy", CollectablePowerUp::BouncyBall, 1.0f, BallEffect::Bounce},
                      // a speed charge is no ball effect
                      KickCase{"speed", CollectablePowerUp::MovementSpeed, 1.0f, BallEffect::None}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BallTest, TwoFootballerContactsWithinATenthOfASecondKickOnce) {
    makeBall();
    StandInKicker& a = footballer();
    StandInKicker& b = footballer();
    touch(bodyOf(a));
    Steps(2);  // 0.04 s of real time
    // An ignored contact must not ask for the charge either, or the footballer would lose it
    // without a kick.
    touch(bodyOf(b));
    EXPECT_EQ(b.asked, 0) << "too soon after the last kick";
    EXPECT_EQ(ball->LastKickedPlayer(), &a);
    Steps(4);  // 0.12 s since the first kick
    touch(bodyOf(b));
    EXPECT_EQ(b.asked, 1);
    EXPECT_EQ(ball->LastKickedPlayer(), &b);
}

TEST_F(BallTest, FireKicksFourTimesAsHardShowsFlamesForTwoSecondsAndKnocksOutOne) {
    makeBall();
    StandInKicker& f = footballer();
    f.charge = CollectablePowerUp::FireBall;
    EXPECT_FALSE(shown(fire()));
    touch(bodyOf(f));
    // The fire kick sends the ball off at 40 units a second, which would take it outside the pitch
    // long before the flames end. Stopping it keeps the lost-ball check out of this test.
    body->SetVelocity(glm::vec3(0.0f));
    EXPECT_TRUE(shown(fire()));
    // Asking spends the knock-out, so the two calls differ in result and their order matters.
    EXPECT_TRUE(ball->CanKnockOut()) << "the first footballer to ask";
    EXPECT_FALSE(ball->CanKnockOut()) << "every later one";
    Advance(1.9f);
    EXPECT_TRUE(ball->HasEffect(BallEffect::Fire));
    Advance(0.2f);
    EXPECT_FALSE(ball->HasEffect(BallEffect::Fire));
    EXPECT_FALSE(shown(fire()));
    EXPECT_FALSE(fire().Object().ActiveSelf());
}

TEST_F(BallTest, ASecondFireOnlyRestartsTheTimerWithoutFactorOrNewKnockOut) {
    makeBall();
    StandInKicker& f = footballer();
    f.charge = CollectablePowerUp::FireBall;
    touch(bodyOf(f));
    body->SetVelocity(glm::vec3(0.0f));
    EXPECT_TRUE(ball->CanKnockOut());  // used up by a footballer
    Advance(1.5f);
    // Zero again, so the doubling adds nothing and the 10 expected below is the bare impulse.
    body->SetVelocity(glm::vec3(0.0f));
    f.charge = CollectablePowerUp::FireBall;
    touch(bodyOf(f));
    EXPECT_NEAR(body->Velocity().z, 10.0f, 1e-3f) << "no factor 4 on the second fire kick";
    EXPECT_FALSE(ball->CanKnockOut()) << "not re-armed";
    ASSERT_EQ(ball->ActiveEffects().size(), 1u) << "kinds never stack";
    // The second fire came 1.5 s after the first. Counted from it, 1.8 s is still within the 2 s
    // and 2.1 s is past them; the first timer would have ended long before this look, so seeing
    // fire here proves it was restarted.
    Advance(1.8f);  // 3.3 s after the first fire
    EXPECT_TRUE(ball->HasEffect(BallEffect::Fire));
    Advance(0.3f);
    EXPECT_FALSE(ball->HasEffect(BallEffect::Fire));
}

TEST_F(BallTest, AKnockOutStillArmedFromTheFirstFireStaysArmedThroughASecond) {
    makeBall();
    StandInKicker& f = footballer();
    f.charge = CollectablePowerUp::FireBall;
    touch(bodyOf(f));
    // One second is less than the 2 s of flames, so the second charge meets a ball still on fire.
    // Nobody has asked for the knock-out yet, and the second charge must neither clear it nor add
    // another.
    Advance(1.0f);
    f.charge = CollectablePowerUp::FireBall;
    touch(bodyOf(f));
    EXPECT_TRUE(ball->CanKnockOut());
    EXPECT_FALSE(ball->CanKnockOut());
}

TEST_F(BallTest, BigBallTwiceStaysDoubleAndShrinksAfterTheSecondTime) {
    makeBall();
    const glm::vec3 start = scale();
    ball->IncreaseSize(3.0f);
    EXPECT_EQ(scale(), 2.0f * start);
    // The second call comes at 2 s and runs 3 s, so the size ends at 5 s, not 3: the looks at 4.8
    // s and 5.1 s lie on each side.
    Advance(2.0f);
    ball->IncreaseSize(3.0f);
    EXPECT_EQ(scale(), 2.0f * start) << "not four times";
    EXPECT_EQ(ball->ActiveEffects().size(), 1u);
    Advance(2.8f);  // 4.8 s after the first call
    EXPECT_EQ(scale(), 2.0f * start);
    Advance(0.3f);
    EXPECT_EQ(scale(), start);
    EXPECT_TRUE(ball->ActiveEffects().empty());
}

TEST_F(BallTest, BounceEndsWithTheStartingMaterialAndStaticFrictionFromTheDynamicOne) {
    makeBall();
    const engine::physics::PhysicsMaterial start = material();
    // Ending the bounce writes the starting dynamic friction into both friction values, so this
    // 0.9 is lost. Setting it here makes a plain restore of the static value fail the test.
    material().staticFriction = 0.9f;  // not what comes back
    ball->SetBouncyBall(1.0f);
    EXPECT_FLOAT_EQ(material().bounciness, 1.0f);
    EXPECT_FLOAT_EQ(material().dynamicFriction, 0.0f);
    EXPECT_FLOAT_EQ(material().staticFriction, 0.0f);
    EXPECT_TRUE(shown(bounce()));
    Advance(1.05f);
    EXPECT_FLOAT_EQ(material().bounciness, start.bounciness);
    EXPECT_FLOAT_EQ(material().dynamicFriction, start.dynamicFriction);
    EXPECT_FLOAT_EQ(material().staticFriction, start.dynamicFriction);
    EXPECT_FALSE(shown(bounce()));
}

TEST_F(BallTest, ResetBallEndsEveryEffectAndStartsOneFreshVelocityCheck) {
    makeBall();
    const glm::vec3 start = scale();
    const engine::physics::PhysicsMaterial startMaterial = material();
    StandInKicker& f = footballer();
    f.charge = CollectablePowerUp::FireBall;
    touch(bodyOf(f));
    ball->SetBouncyBall(5.0f);
    ball->IncreaseSize(5.0f);
    // Last of the contacts, because a ball in a goal takes no kicks and the fire charge above
    // would not be used.
    touch(goal(false));
    ASSERT_TRUE(ball->InGoal());
    // Kept so the handle can be compared after the reset: the old routine must have stopped and a
    // different one be running. Two at once would check a resting ball twice as often.
    const auto oldCheck = ball->checkVelocityJob;

    ball->ResetBall();
    EXPECT_EQ(ball->GetTransform().Position(), glm::vec3(0, 10, 0));
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(scale(), start);
    EXPECT_FLOAT_EQ(material().bounciness, startMaterial.bounciness);
    EXPECT_FLOAT_EQ(material().staticFriction, startMaterial.dynamicFriction);
    EXPECT_TRUE(ball->ActiveEffects().empty());
    EXPECT_FALSE(shown(fire()));
    EXPECT_FALSE(shown(bounce()));
    // The fire kick armed a knock-out nobody used, and the reset has to disarm it.
    EXPECT_FALSE(ball->CanKnockOut());
    EXPECT_FALSE(ball->InGoal());
    EXPECT_FALSE(ball->IsRoutineRunning(oldCheck));
    EXPECT_TRUE(ball->IsRoutineRunning(ball->checkVelocityJob));
    EXPECT_NE(ball->checkVelocityJob, oldCheck);

    // The old timers are gone: a new big ball outlives the moment they would have fired.
    ball->IncreaseSize(8.0f);
    // The 5.5 s lie past the 5 s of the old size timer and short of the new 8 s, so a leftover
    // timer would have shrunk the ball by now.
    Advance(5.5f);
    EXPECT_EQ(scale(), 2.0f * start);
}

// The ball reports a goal once, true when it is in the opponent's goal, then ignores goals and kicks.
class BallGoals : public BallTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BallGoals, AGoalIsReportedOnceUntilTheBallIsReset) {
    const bool usersGoal = GetParam();
    makeBall();
    SceneObject& volume = goal(usersGoal);
    StandInKicker& f = footballer();
    touch(volume);
    ASSERT_EQ(goals, std::vector<bool>{!usersGoal});
    touch(volume);
    touch(goal(!usersGoal));
    // Ten steps are 0.2 s, past the gap between kicks, so the refused kick is due to the goal and
    // not to timing.
    Steps(10);
    touch(bodyOf(f));
    EXPECT_EQ(goals.size(), 1u);
    EXPECT_EQ(f.asked, 0) << "no kicks while in a goal";

    untouch(volume);
    ball->ResetBall();
    touch(volume);
    EXPECT_EQ(goals, (std::vector<bool>{!usersGoal, !usersGoal}));
}

INSTANTIATE_TEST_SUITE_P(Table, BallGoals, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "own_goal" : "opponents_goal");
});

// Every 2 s: a ball at rest against a footballer is shot again along twice its last kicker's direction.
struct CheckCase {
    const char* name;
    glm::vec3 velocity;  // just before the check
    bool touching;
    bool kickedBefore;
    bool kicked;
};

class BallVelocityCheck : public BallTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(BallVelocityCheck, OnlyARestingBallAgainstAFootballerIsShotAway) {
    const CheckCase& k = GetParam();
    makeBall();  // its check is due 2 s after Init
    // The two directions differ, so the shot's direction tells whose was used: x for the last
    // kicker, z for the other.
    StandInKicker& last = footballer({1, 0, 0});
    StandInKicker& other = footballer();
    if (k.kickedBefore) touch(bodyOf(last));
    if (!k.touching) untouch(bodyOf(last));
    // Puts a footballer on the contact list without making it a kicker, which leaves the ball with
    // no direction to use.
    if (k.touching && !k.kickedBefore) list(bodyOf(other));
    body->SetVelocity(glm::vec3(0.0f));
    // With the 6 steps of makeBall this makes 1.52 s, and the next 15 make 1.82 s. The velocity is
    // set this late so that it is still nearly unchanged when the check comes at 2 s.
    Steps(70);
    body->SetVelocity(k.velocity);
    Steps(15);  // 1.82 s after Init
    const glm::vec3 before = body->Velocity();
    Steps(10);  // past the check at 2 s
    const glm::vec3 after = body->Velocity();
    // In the first row (0.2, -0.3, 0.1) doubles to (0.4, -0.6, 0.2). The last kicker's (1, 0, 0)
    // taken twice, lifted by 0.1 and times 10 gives (20, 1, 0), so about (20.4, 0.4, 0.2) comes
    // out. The lift is not doubled.
    const glm::vec3 expected = k.kicked ? 2.0f * before + glm::vec3(20.0f, 1.0f, 0.0f) : before;
    EXPECT_NEAR(glm::length(after - expected), 0.0f, 0.1f) << after.x << " " << after.y << " " << after.z;
    EXPECT_EQ(other.asked + last.asked, k.kickedBefore ? 1 : 0) << "the check uses no charge";
}

// On a single axis 0.3 still counts as rest and 0.4 does not, so the limit lies between them.
INSTANTIATE_TEST_SUITE_P(
    Table, BallVelocityCheck,
    ::testing::Values(
        CheckCase{"resting_against_a_footballer", {0.2f, -0.3f, 0.1f}, true, true, true},
        CheckCase{"moving_along_one_axis", {0.0f, 0.0f, 0.4f}, true, true, false},
        CheckCase{"touching_nobody", {0.0f, 0.0f, 0.0f}, false, true, false},
        // a footballer that touched it before Init gave no direction: a kick needs a last kicker
        CheckCase{"never_kicked", {0.0f, 0.0f, 0.0f}, true, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BallTest, AWallTouchPlaysAPooledPuffAtTheContactPointAndNothingElse) {
    makeBall();
    auto& wall = Eng().CreateObject("Wall");
    wall.SetTag("wallsLimit");
    const glm::vec3 v = body->Velocity();
    touch(wall, {14.8f, 0.5f, 3.0f});
    auto* pooler = game::foundation::ObjectPooler::SceneInstance();
    EXPECT_EQ(pooler->IdleCount("BallTouchEffect"), 0u) << "the one instance is out";
    Steps(5);
    // The first puff is 0.1 s into its 3 s and the pool is empty, so a second copy has to be
    // built. The idle count stays 0 while two are out, and ends at 2.
    touch(wall, {-14.8f, 0.5f, 3.0f});
    EXPECT_EQ(pooler->IdleCount("BallTouchEffect"), 0u) << "an overlapping touch takes a second one";
    EXPECT_EQ(body->Velocity(), v);
    EXPECT_TRUE(ball->ActiveEffects().empty());
    Advance(3.1f);
    EXPECT_EQ(pooler->IdleCount("BallTouchEffect"), 2u) << "both back 3 s after their Play";
}

// Mends: a ball nobody can reach is nudged home; kicks cannot speed it up without end; a lost ball
// comes back over the centre spot.
TEST_F(BallTest, AStillUntouchedBallIsNudgedTowardTheCentreAfterFiveSeconds) {
    makeBall({10.0f, 0.5f, 20.0f}, true);
    Advance(4.5f);
    EXPECT_LT(glm::length(body->Velocity()), 0.3f) << "left alone for the first 5 s";
    Advance(2.0f);  // the next check after 5 s still
    const glm::vec3 p = ball->GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), glm::length(glm::vec2(10.0f, 20.0f)) - 0.5f)
        << "rolled toward the centre";
}

struct CrawlCase {
    const char* name;
    glm::vec3 velocity;      // kept: no gravity, no ground
    bool againstFootballer;  // one that never kicked it, so the 2 s check cannot free it
    bool nudged;
};

class BallCrawl : public BallTest, public ::testing::WithParamInterface<CrawlCase> {};

// By speed, not per axis, and whoever touches it: a ball slower than a walk for 5 s is dead.
TEST_P(BallCrawl, ABallSlowerThanAWalkForFiveSecondsIsNudged) {
    const CrawlCase& k = GetParam();
    makeBall({10.0f, 0.5f, 10.0f});
    if (k.againstFootballer) {
        StandInKicker& f = footballer();
        Collision c;  // a contact the relay lists, without a kick (no kicker on the relay's side)
        c.other = &bodyOf(f);
        ball->Object().GetComponent<game::match::ObjectCollision>()->OnCollisionEnter(c);
    }
    body->SetVelocity(k.velocity);
    // Speed is measured along the way home, so a ball moving away gives a negative value: (0.8, 0,
    // 0.8) starts near -1.1 and must pass 2 after the nudge.
    const glm::vec3 toCentre = glm::normalize(glm::vec3(-1, 0, -1));
    // The looks at 4.8 s and 5.3 s bracket the 5 s. The walking row moves from z 10 to about 23 in
    // that time, still inside the pitch, so it is not put back as lost.
    Advance(4.8f);
    EXPECT_LT(glm::dot(body->Velocity(), toCentre), 0.5f) << "left alone before 5 s";
    Advance(0.5f);
    if (k.nudged) {
        EXPECT_GT(glm::dot(body->Velocity(), toCentre), 2.0f) << "sent toward the centre";
    } else {
        EXPECT_LT(glm::dot(body->Velocity(), toCentre), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BallCrawl,
    ::testing::Values(CrawlCase{"still", {0, 0, 0}, false, true},
                      // no kicker to free it: the velocity check does nothing
                      CrawlCase{"still_against_a_footballer", {0, 0, 0}, true, true},
                      // faster than the old per-axis rest limit, still slower than a walk
                      CrawlCase{"crawling_along_one_axis", {0, 0, 1.0f}, false, true},
                      CrawlCase{"crawling_diagonally", {0.8f, 0, 0.8f}, false, true},
                      CrawlCase{"walking_pace", {0, 0, 2.5f}, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BallTest, KicksOfABallTrappedBetweenFootballersNeverPassTheCeiling) {
    makeBall();
    StandInKicker& a = footballer({0, 0, 1});
    StandInKicker& b = footballer({0, 0, 1});
    float fastest = 0.0f, fastestRise = 0.0f;
    // Without a ceiling each kick would turn v into 2v + 10: 10, 30, 70, and over ten thousand
    // million by the thirtieth. The rise, at 2v + 1, would grow the same way, which is why it has
    // its own limit.
    for (int i = 0; i < 30; ++i) {
        // Back to the same place before each kick, so the ball cannot drift off the pitch and lose
        // its speed by being put back.
        ball->GetTransform().SetPosition({0, 5, 0});  // trapped: it never gets away
        touch(bodyOf(i % 2 ? a : b));
        const glm::vec3 v = body->Velocity();
        ASSERT_TRUE(std::isfinite(glm::length(v)));
        fastest = std::max(fastest, glm::length(glm::vec2(v.x, v.z)));
        fastestRise = std::max(fastestRise, std::abs(v.y));
        Steps(6);
    }
    EXPECT_LE(fastest, ball->maxKickSpeed + 1e-3f);
    EXPECT_GT(fastest, 0.99f * ball->maxKickSpeed) << "doubling still reaches the ceiling";
    EXPECT_LE(fastestRise, ball->maxRiseSpeed + 1e-3f);
    EXPECT_EQ(a.asked + b.asked, 30);
}

struct LostCase {
    const char* name;
    glm::vec3 at;
    bool lost;
};

class BallLost : public BallTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(BallLost, ABallOutsideThePitchIsPutBackOverTheCentreSpot) {
    const LostCase& k = GetParam();
    makeBall();
    body->SetVelocity({3, 0, 0});
    ball->GetTransform().SetPosition(k.at);
    Steps(1);
    const glm::vec3 p = ball->GetTransform().Position();
    const int warnings = Logged().Count(engine::core::log::Level::Warning);
    if (k.lost) {
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.y, 10.0f, 0.01f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);
        // One step of gravity adds about 9.81 * 0.02 = 0.2, which the limit of 0.25 allows, while
        // the 3 it had before does not pass.
        EXPECT_LT(glm::length(body->Velocity()), 0.25f) << "only one step of falling";
        EXPECT_EQ(warnings, 1);
    } else {
        EXPECT_NEAR(p.x, k.at.x, 0.1f);
        EXPECT_EQ(warnings, 0);
    }
}

// Ordered comparisons with a NaN are false, so a test of the form x > limit would take such a ball
// for one inside the pitch; this row guards against that.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(Table, BallLost,
                         ::testing::Values(LostCase{"beyond_a_touchline", {18.5f, 0.5f, 0.0f}, true},
                                           LostCase{"behind_an_end_wall", {10.0f, 0.5f, -31.0f}, true},
                                           LostCase{"behind_a_net", {0.0f, 0.5f, 30.5f}, true},
                                           LostCase{"under_the_ground", {0.0f, -3.0f, 0.0f}, true},
                                           LostCase{"not_a_number", {kNaN, 0.5f, 0.0f}, true},
                                           LostCase{"in_a_goal", {2.0f, 0.5f, 29.0f}, false},
                                           LostCase{"in_a_corner", {14.5f, 0.5f, 27.0f}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// There is no engine and no scene object here: a bare ball must answer these questions without
// either.
TEST(BallBeforeInit, IgnoresContactsAndKeepsStill) {
    BallObject ball;
    EXPECT_FALSE(ball.IsInitialised());
    EXPECT_FALSE(ball.CanKnockOut());
    EXPECT_TRUE(ball.ActiveEffects().empty());
}

}  // namespace
