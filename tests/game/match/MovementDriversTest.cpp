// The movement drivers: the joystick's driver for the player, the chaser for the computer.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/match/ball/BallObject.h"
#include "game/match/hud/FloatingJoystick.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/UserMovement.h"
#include "support/MatchWorld.h"

namespace {

using namespace game;
using match_world::MatchWorld;
using match_world::StartingTeam;
using match_world::Team;

class MovementDriversTest : public MatchWorld {
protected:
    void SetUp() override { BuildWorld(); }
    glm::vec3 root() { return PlayerRoot().GetTransform().Position(); }
    // Pushes the stick and lets the joystick take it (one frame), ready to measure.
    void Push(const glm::vec2& v) {
        Stick(v);
        Steps(1);
    }
};

TEST_F(MovementDriversTest, TheStickMovesTheSideByItsLargerAxisAndSlowsIntoTheLimit) {
    struct Case {
        const char* name;
        glm::vec2 stick;
        bool boosted;
        glm::vec3 perStep;  // world units in one 0.02 s step, far from any limit
    };
    const Case cases[] = {
        {"full right: 10 u/s", {1, 0}, false, {0.2f, 0, 0}},
        {"diagonal: scaled by the larger axis, about 7.07 u/s", {0.7071f, 0.7071f}, false, {0.1f, 0, 0.1f}},
        {"speed power-up doubles it", {1, 0}, true, {0.4f, 0, 0}},
        {"up the screen is toward the computer's goal", {0, 1}, false, {0, 0, 0.2f}},
    };
    StartMatch(StartingTeam(), Team({{1, 9, 1}}), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRoot().GetTransform().SetPosition(glm::vec3(0.0f));
        parts.userMovement->IncreaseMovementSpeed(c.boosted);
        Push(c.stick);
        const glm::vec3 before = root();
        Steps(5);
        const glm::vec3 moved = (root() - before) / 5.0f;
        EXPECT_NEAR(moved.x, c.perStep.x, 2e-3f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
        EXPECT_NEAR(moved.z, c.perStep.z, 2e-3f);
        Push({0, 0});
    }
}

TEST_F(MovementDriversTest, AtTheLimitTheSideStopsAndKeepsItsFacing) {
    StartMatch(StartingTeam(), Team({{1, 9, 1}}), false);
    Push({1, 0});
    Steps(300);
    const float upper = Player().Limits().HorizontalLimit.y;
    EXPECT_NEAR(root().x, upper, 1e-3f);
    EXPECT_LE(root().x, upper + 1e-5f) << "never beyond the limit";
    // Turned toward +x; now face somewhere else and push against the limit again.
    const glm::quat back = engine::core::LookRotation({0, 0, -1});
    PlayerFootballer(0).OnRotationChange(back);
    PlayerRoot().GetTransform().SetPosition({upper, 0, 0});
    Steps(5);
    EXPECT_NEAR(root().x, upper, 1e-6f);
    EXPECT_LT(PlayerFootballer(0).GetTransform().Forward().z, -0.99f) << "no rotation is sent without motion";
}

TEST_F(MovementDriversTest, TheFingerDrivesTheStickOnlyWhileTheSideIsOn) {
    StartMatch(StartingTeam(), Team({{1, 9, 1}}), false, false);
    auto* stick = parts.joystick;
    auto& pointer = Eng().Service<engine::input::PointerInput>();
    const glm::vec2 press(300, 700);
    EXPECT_FALSE(stick->background->Object().ActiveSelf()) << "the ring hides until a finger is down";
    pointer.TouchDown(1, press);
    Steps(2);
    EXPECT_FALSE(stick->background->Object().ActiveSelf()) << "a press while off is ignored";
    EXPECT_FALSE(PlayerFootballer(0).IsInputDown());
    pointer.TouchUp(1, press);
    Steps(2);
    EXPECT_FALSE(PlayerFootballer(0).IsInputDown());

    Player().StartPlaying();
    pointer.TouchDown(1, press);
    Steps(1);
    EXPECT_TRUE(stick->background->Object().ActiveSelf());
    EXPECT_TRUE(PlayerFootballer(0).IsInputDown()) << "finger down reported";
    pointer.TouchMove(1, press + glm::vec2(400, 0));  // past the ring: full right
    Steps(2);
    const float x0 = root().x;
    Steps(5);
    EXPECT_NEAR(root().x - x0, 1.0f, 0.01f);
    Player().StopPlaying();  // the side is switched off with the finger still down
    pointer.TouchUp(1, press);
    Steps(2);
    EXPECT_FALSE(PlayerFootballer(0).IsInputDown()) << "the release is heard while off";
    EXPECT_FALSE(stick->background->Object().ActiveSelf());
}

TEST_F(MovementDriversTest, KeysAndAPadCountAsAFingerAndLeaveTheRingHidden) {
    StartMatch(StartingTeam(), Team({{1, 9, 1}}), false);
    auto* anim = PlayerFootballer(0).animator.Get()->animator.Get();
    Key(engine::input::Key::D, true);
    Steps(1);
    EXPECT_TRUE(PlayerFootballer(0).IsInputDown());
    EXPECT_TRUE(anim->GetBool("Running"));
    EXPECT_FALSE(parts.joystick->background->Object().ActiveSelf());
    const float x0 = root().x;
    Steps(5);
    EXPECT_NEAR(root().x - x0, 1.0f, 1e-3f) << "a key is a full deflection";
    Key(engine::input::Key::Up, true);  // D and Up: the diagonal, cut to length 1
    Steps(1);
    EXPECT_NEAR(parts.joystick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(parts.joystick->Vertical(), 0.7071f, 1e-3f);
    Key(engine::input::Key::D, false);
    Key(engine::input::Key::Up, false);
    Steps(2);
    EXPECT_FALSE(PlayerFootballer(0).IsInputDown()) << "all released is the finger going up";
    EXPECT_FALSE(anim->GetBool("Running"));
    Stick({0.1f, 0.1f});  // a resting pad: inside its dead zone
    Steps(2);
    EXPECT_FALSE(PlayerFootballer(0).IsInputDown());
    Stick({0, -1});
    Steps(1);
    EXPECT_TRUE(PlayerFootballer(0).IsInputDown());
    EXPECT_NEAR(parts.joystick->Vertical(), -1.0f, 1e-4f);
}

TEST_F(MovementDriversTest, TheComputerSwitchedOnReportsItAndHeadsForItsStartTarget) {
    StartMatch(StartingTeam(), Team({{1, 7, 4}}), true, false);
    PinBall({-15.0f, 0.5f, -5});  // by the boards: beyond the pitch area any place can reach
    auto* dummy = parts.dummyMovement;
    Bot().StartPlaying();
    EXPECT_TRUE(BotFootballer(0).IsInputDown());
    const glm::vec3 target = dummy->TargetPosition();
    EXPECT_TRUE(target.x >= -1 && target.x <= 2 && target.x == std::floor(target.x)) << target.x;
    EXPECT_TRUE(target.z >= 2 && target.z <= 4 && target.z == std::floor(target.z)) << target.z;
    EXPECT_EQ(target.y, 0.0f) << "the side stays on the grass";
    Steps(10);
    const glm::vec3 p = BotRoot().GetTransform().Position();
    EXPECT_NEAR(glm::length(p), 10 * 0.07f, 1e-3f) << "3.5 units a second";
    EXPECT_NEAR(glm::dot(glm::normalize(p), glm::normalize(target)), 1.0f, 1e-4f);
    Bot().StopPlaying();
    EXPECT_FALSE(BotFootballer(0).IsInputDown());
    Steps(10);
    EXPECT_EQ(BotRoot().GetTransform().Position(), p) << "off, it stands still";
}

TEST_F(MovementDriversTest, TheComputerChasesWithTheFootballerThatCanReachTheBall) {
    struct Case {
        const char* name;
        glm::vec3 ball;
        int chosen;  // index in the formation list
    };
    // Columns 1 and 8 on row 7: the root's limits keep each footballer's place on its own side, so
    // a ball near a touchline is for the footballer on that side only.
    const Case cases[] = {
        {"ball far right: only the right footballer's place reaches it", {13.5f, 0.5f, 10}, 1},
        {"ball far left: only the left footballer's place reaches it", {-13.5f, 0.5f, 10}, 0},
    };
    StartMatch(StartingTeam(), Team({{1, 7, 1}, {1, 7, 8}}), true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinBall(c.ball);
        BotRoot().GetTransform().SetPosition(glm::vec3(0.0f));
        Bot().StartPlaying();
        BotRoot().GetTransform().SetPosition(parts.dummyMovement->TargetPosition());
        Steps(1);  // arrived: picks the footballer
        ASSERT_TRUE(parts.dummyMovement->IsFollowingBall());
        EXPECT_EQ(parts.dummyMovement->Offset(), BotFootballer(c.chosen).ParentTransform());
        Steps(600);
        const glm::vec3 place = BotFootballer(c.chosen).GetTransform().Position();
        EXPECT_NEAR(place.x, c.ball.x, 0.05f);
        EXPECT_NEAR(place.z, c.ball.z, 0.05f);
        Bot().StopPlaying();
    }
}

TEST_F(MovementDriversTest, OfTwoAtTheSameDistanceTheEarlierInTheListChases) {
    StartMatch(StartingTeam(), Team({{1, 7, 3}, {1, 7, 6}}), true, false);
    // Half way between the two places once the root has reached its start target.
    Bot().StartPlaying();
    const glm::vec3 t = parts.dummyMovement->TargetPosition();
    PinBall(t + (BotFootballer(0).ParentTransform() + BotFootballer(1).ParentTransform()) * 0.5f);
    BotRoot().GetTransform().SetPosition(t);
    Steps(1);
    ASSERT_TRUE(parts.dummyMovement->IsFollowingBall());
    EXPECT_EQ(parts.dummyMovement->Offset(), BotFootballer(0).ParentTransform());
}

TEST_F(MovementDriversTest, WhileNoneCanReachTheBallItWandersAndLooksAgainEverySecond) {
    StartMatch(StartingTeam(), Team({{1, 7, 4}}), true, false);
    // Beyond its reach even from the edge of its limits: outside the walls, where the ball's own
    // guard would call it lost.
    ball->pitchHalfSize = glm::vec2(40.0f);
    PinBall({-17.0f, 0.5f, -5});
    Bot().StartPlaying();
    BotRoot().GetTransform().SetPosition(parts.dummyMovement->TargetPosition());
    Steps(1);
    EXPECT_FALSE(parts.dummyMovement->IsFollowingBall());
    EXPECT_TRUE(parts.dummyMovement->IsCheckingBall());
    const glm::vec3 wander = parts.dummyMovement->TargetPosition();
    const auto& l = Bot().Limits();
    EXPECT_TRUE(wander.x >= l.HorizontalLimit.x && wander.x <= l.HorizontalLimit.y);
    EXPECT_TRUE(wander.z >= l.VerticalLimit.x && wander.z <= l.VerticalLimit.y);
    EXPECT_EQ(wander.y, 0.0f);
    Steps(55);  // past the first check, which finds nothing
    EXPECT_FALSE(parts.dummyMovement->IsFollowingBall());
    PinBall({0, 0.5f, 5});  // now in reach: the next check, a second after the first, finds it
    Steps(40);
    EXPECT_FALSE(parts.dummyMovement->IsFollowingBall()) << "checks once a second, not every step";
    Steps(10);
    EXPECT_TRUE(parts.dummyMovement->IsFollowingBall());
    EXPECT_FALSE(parts.dummyMovement->IsCheckingBall());
}

// A ball just past where any place can stand (against a wall, say) is not given up: the side
// comes as close as its limits allow, near enough to touch it.
TEST_F(MovementDriversTest, ABallJustPastTheReachLineIsStillChased) {
    StartMatch(StartingTeam(), Team({{1, 7, 4}}), true, false);
    Bot().StartPlaying();
    const auto& l = Bot().Limits();
    const glm::vec3 o = BotFootballer(0).ParentTransform();
    const glm::vec3 at(l.HorizontalLimit.x + o.x - 0.8f, 0.5f,
                       0.5f * (l.VerticalLimit.x + l.VerticalLimit.y) + o.z);
    PinBall(at);
    Steps(600);
    EXPECT_TRUE(parts.dummyMovement->IsFollowingBall());
    const glm::vec3 place = BotFootballer(0).GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec2(place.x - at.x, place.z - at.z)), 0.85f);
}

}  // namespace
