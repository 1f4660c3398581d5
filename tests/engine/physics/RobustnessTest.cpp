// Fast balls against thin walls, and bodies that go non-finite.

#include <cmath>

#include "engine/core/MathUtil.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::Layers;
using Level = core::log::Level;

struct FastCase {
    const char* name;
    // Full extents; the x extent is the thickness the ball has to be stopped by.
    glm::vec3 blockerSize;
    int blockerLayer;
    float bounciness;
};

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBall, NeverPassesThroughAndReportsTheHit) {
    // The blocker's centre is worked out from its thickness to keep the near face in place: 10 -
    // 0.5 + 0.5 = 10 for a thickness of 1, and 10 - 0.5 + 0.25 = 9.75 for 0.5, both with the face
    // at 9.5.
    const FastCase& c = GetParam();
    // The blocker's near face is at x = 9.5; the ball (radius 0.5) must keep its centre below 9.
    core::SceneObject& blocker =
        StaticBox("Blocker", {10 - 0.5f + 0.5f * c.blockerSize.x, 0, 0}, c.blockerSize, c.blockerLayer);
    // Both surfaces get the same bounciness, so the result does not hang on how two different
    // values would be combined.
    blocker.GetComponent<phys::BoxCollider>()->Material().bounciness = c.bounciness;
    core::SceneObject& ball = Ball({0, 0, 0}, 0.5f, phys::PhysicsMaterial{.bounciness = c.bounciness}, true);
    Body(ball).SetUseGravity(false);
    // At 0.02 s a step this is 4 units per step, several times the thickness of the blockers.
    // Checking for overlap at the end of each step could miss them.
    Body(ball).SetVelocity({200, 0, 0});
    Recorder& r = Rec(ball);
    // The furthest point is kept over the whole run, since the final position of a ball that
    // bounced back would not show how deep it went.
    float maxX = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        maxX = std::max(maxX, ball.GetTransform().Position().x);
    }
    EXPECT_LT(maxX, 9.0f + 0.1f) << c.name;
    // At least one, because a ball may touch the blocker again after the first contact.
    EXPECT_GE(r.Count(Kind::CollisionEnter, "Blocker"), 1) << c.name;
    if (c.bounciness >= 1.0f) {
        // Elastic: back the way it came at nearly full speed.
        EXPECT_LT(Body(ball).Velocity().x, -150.0f) << c.name;
        // The blocker is reached within three steps, and the remaining steps at nearly 4 units
        // each carry the ball back well past its start.
        EXPECT_LT(ball.GetTransform().Position().x, 0.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FastBall,
                         ::testing::Values(
                             // a pitch wall one unit thick
                             FastCase{"ThinWall", {1, 10, 10}, Layers::Default, 0.0f},
                             FastCase{"ThinWallElastic", {1, 10, 10}, Layers::Default, 1.0f},
                             // a goal's collider: a flat box on the goal layer
                             FastCase{"GoalCollider", {0.5f, 2.5f, 7}, TestLayers::Goal, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhysicsTest, MoreRestingContactsThanTheContactPoolAreAllKept) {
    // 900 balls on the ground: one contact manifold each, past the world's pool of 512.
    Ground();
    std::vector<core::SceneObject*> balls;
    // Centres are 1 apart and radii 0.4, which leaves 0.2 between neighbours: the balls touch the
    // ground but not each other. They start 0.05 above their resting height, so they settle
    // quickly.
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j)
            balls.push_back(
                &Ball({static_cast<float>(i) - 14.5f, 0.45f, static_cast<float>(j) - 14.5f}, 0.4f));
    Steps(60);
    int resting = 0;
    for (auto* b : balls) {
        const float y = b->GetTransform().Position().y;
        // A ball whose contact was lost would fall through the ground, several units in these 60
        // steps, and so drop out of the count.
        if (std::abs(y - 0.4f) < 0.05f) ++resting;
    }
    EXPECT_EQ(resting, 900);
}

TEST_F(PhysicsTest, NonFiniteInputsAreRefusedWithAnError) {
    core::SceneObject& ball = Ball({0, 5, 0});
    Steps(1);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Four calls with one bad component each, covering velocity, force, impulse and angular
    // velocity. Each must log exactly one error, hence the count of 4 before the next step.
    Body(ball).SetVelocity({nan, 0, 0});
    Body(ball).AddForce({0, inf, 0});
    Body(ball).AddForce({0, 0, nan}, phys::ForceMode::Impulse);
    Body(ball).SetAngularVelocity({inf, 0, 0});
    EXPECT_EQ(Logged().Count(Level::Error), 4);
    Steps(1);
    EXPECT_TRUE(core::IsFinite(ball.GetTransform().Position()));
    EXPECT_TRUE(core::IsFinite(Body(ball).Velocity()));
}

TEST_F(PhysicsTest, NonFinitePoseFromGameCodeIsPutBack) {
    core::SceneObject& ball = Ball({0, 5, 0});
    // Without gravity the ball stays at y = 5, so the check at the end can tell the pose it had
    // from the y = 0 written with the bad position.
    Body(ball).SetUseGravity(false);
    Steps(2);
    ball.GetTransform().SetPosition({std::nanf(""), 0, 0});
    Steps(1);
    // A lower bound, as the test does not fix how many messages one bad pose gives.
    EXPECT_GE(Logged().Count(Level::Error), 1);
    EXPECT_TRUE(core::IsFinite(ball.GetTransform().Position()));
    EXPECT_NEAR(ball.GetTransform().Position().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyThatOverflowsInsideBulletIsPutBackAtRestAndNothingSpreads) {
    Ground();
    core::SceneObject& wild = Ball({0, 0.5f, 0});
    // The centres are 1.0 apart, the sum of the two radii, so anything non-finite could reach this
    // ball through the contact.
    core::SceneObject& neighbour = Ball({1.0f, 0.5f, 0});  // touching the wild one
    // Renamed so that the expected log message, which names 'Ball', can be about the wild one
    // alone.
    neighbour.SetName("Neighbour");
    Steps(20);
    const glm::vec3 rest = wild.GetTransform().Position();
    // The force itself still fits in a float, whose largest value is about 3.4e38, so it passes a
    // check for finite input. Divided by this mass it would give 3e42, which does not fit.
    Body(wild).SetMass(1e-4f);
    Body(wild).AddForce({3e38f, 0, 0});  // finite, but the step overflows
    Steps(1);
    EXPECT_TRUE(Logged().Contains(
        Level::Error,
        "Physics: 'Ball' got a non-finite pose or velocity; put back to its last good pose at rest"));
    EXPECT_TRUE(core::IsFinite(wild.GetTransform().Position()));
    EXPECT_LT(glm::length(wild.GetTransform().Position() - rest), 0.05f);
    EXPECT_LT(glm::length(Body(wild).Velocity()), 1e-4f);
    // Counted after the repair, so that the next 50 steps can be shown to add no further error.
    const int errors = Logged().Count(Level::Error);
    Steps(50);
    EXPECT_EQ(Logged().Count(Level::Error), errors);  // nothing non-finite left behind
    for (core::SceneObject* o : {&wild, &neighbour}) {
        EXPECT_TRUE(core::IsFinite(o->GetTransform().Position())) << o->Name();
        EXPECT_TRUE(core::IsFinite(Body(*o).Velocity())) << o->Name();
        // Both are still at their resting height on the ground, so the neighbour was neither
        // thrown away nor dropped.
        EXPECT_NEAR(o->GetTransform().Position().y, 0.5f, 0.05f) << o->Name();
    }
}

}  // namespace
}  // namespace physics_test
