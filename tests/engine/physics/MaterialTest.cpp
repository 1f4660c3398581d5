// Material combination: two touching materials use the average of their values.

#include "support/PhysicsTest.h"

namespace physics_test {
namespace {

struct BounceCase {
    const char* name;
    float ballBounciness;
    float floorBounciness;
    float minRatio;  // height of the first rebound over the drop height
    float maxRatio;
};

class Bounce : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

// Drops the ball from 5 units (bottom to floor) and returns the highest point of its first rebound.
float firstRebound(PhysicsTest& t, core::SceneObject& ball) {
    const float r = 0.5f;
    float best = -1.0f;
    bool wentDown = false;
    float last = ball.GetTransform().Position().y;
    for (int i = 0; i < 300; ++i) {
        t.Step();
        const float y = ball.GetTransform().Position().y - r;
        if (y < last) {
            if (best >= 0.0f) break;  // falling again after the rebound
            wentDown = true;
        } else if (wentDown && y > 0.01f) {
            best = std::max(best, y);
        }
        last = y;
    }
    return best;
}

TEST_P(Bounce, ReboundHeightFollowsTheAverageBounciness) {
    const BounceCase& c = GetParam();
    Ground(phys::PhysicsMaterial{.bounciness = c.floorBounciness, .dynamicFriction = 0, .staticFriction = 0});
    core::SceneObject& ball = Ball(
        {0, 5.5f, 0}, 0.5f,
        phys::PhysicsMaterial{.bounciness = c.ballBounciness, .dynamicFriction = 0, .staticFriction = 0});
    Body(ball).SetDamping(0, 0);
    const float h = firstRebound(*this, ball);
    EXPECT_GE(h / 5.0f, c.minRatio) << c.name << " rebound " << h;
    EXPECT_LE(h / 5.0f, c.maxRatio) << c.name << " rebound " << h;
}

INSTANTIATE_TEST_SUITE_P(Table, Bounce,
                         ::testing::Values(
                             // bounciness 1 on both sides: fully elastic, back to nearly the same height
                             BounceCase{"Elastic", 1.0f, 1.0f, 0.95f, 1.02f},
                             // average 0.5: rebound speed halves, height a quarter
                             BounceCase{"ElasticBallOnDeadFloor", 1.0f, 0.0f, 0.2f, 0.3f},
                             BounceCase{"DeadBallOnElasticFloor", 0.0f, 1.0f, 0.2f, 0.3f},
                             // nothing bounces
                             BounceCase{"Dead", 0.0f, 0.0f, -1.0f, 0.01f}),
                         [](const auto& row) { return std::string(row.param.name); });

class MaterialTest : public PhysicsTest {};

TEST_F(MaterialTest, SetMaterialReplacesTheWholeMaterialOfAColliderInTheWorld) {
    core::SceneObject& ground = Ground();
    core::SceneObject& ball = Ball({0, 5.5f, 0}, 0.5f);
    Body(ball).SetDamping(0, 0);
    Steps(1);  // both in the world with the default, dead materials
    const phys::PhysicsMaterial elastic{.bounciness = 1.0f, .dynamicFriction = 0, .staticFriction = 0};
    ground.GetComponent<phys::BoxCollider>()->SetMaterial(elastic);
    ball.GetComponent<phys::SphereCollider>()->SetMaterial(elastic);
    EXPECT_EQ(ball.GetComponent<phys::SphereCollider>()->Material().bounciness, 1.0f);
    const float h = firstRebound(*this, ball);
    EXPECT_GE(h / 5.0f, 0.95f) << "rebound " << h;
}

TEST_F(PhysicsTest, FrictionlessMaterialsLetASlidingBoxKeepItsSpeed) {
    struct Case {
        float boxFriction;
        float floorFriction;
        bool keepsSpeed;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        core::SceneObject& floor = StaticBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
        floor.GetComponent<phys::BoxCollider>()->Material() = {0, c.floorFriction, c.floorFriction};
        core::SceneObject& box = Object("Box", {0, 0.5f, 0});
        box.AddComponent<phys::BoxCollider>()->Material() = {0, c.boxFriction, c.boxFriction};
        box.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.angularDamping = 0});
        Steps(10);
        Body(box).SetVelocity({5, 0, 0});
        Steps(25);
        const float speed = Body(box).Velocity().x;
        if (c.keepsSpeed) {
            EXPECT_NEAR(speed, 5.0f, 0.05f) << c.boxFriction << "/" << c.floorFriction;
        } else {
            // average friction 0.5 takes g * 0.5 * 0.5 s = 2.45 off the speed
            EXPECT_NEAR(speed, 5.0f - 0.5f * 9.81f * 0.5f, 0.3f) << c.boxFriction << "/" << c.floorFriction;
        }
        Eng().Destroy(&floor);
        Eng().Destroy(&box);
        Steps(1);
    }
}

TEST_F(PhysicsTest, MaterialEditsApplyToTheNextContacts) {
    // The ball's bounce effect: the game flips bounciness on the collider's own material.
    Ground(phys::PhysicsMaterial{.bounciness = 1.0f, .dynamicFriction = 0, .staticFriction = 0});
    core::SceneObject& ball =
        Ball({0, 5.5f, 0}, 0.5f, phys::PhysicsMaterial{.bounciness = 0, .dynamicFriction = 0});
    Body(ball).SetDamping(0, 0);
    ball.GetComponent<phys::SphereCollider>()->Material().bounciness = 1.0f;
    EXPECT_GT(firstRebound(*this, ball), 4.7f);
}

}  // namespace
}  // namespace physics_test
