// One world per scene, and objects kept across scene loads joining whichever world is active.

#include "engine/physics/PhysicsSettings.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::Layers;

class SceneLoadTest : public PhysicsTest {
protected:
    void SetUp() override {
        core::Engine& e = Eng();
        auto ground = [&e](core::Scene&) {
            core::SceneObject& g = e.CreateObject("Ground");
            g.GetTransform().SetPosition({0, -0.5f, 0});
            g.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.size = {60, 1, 60}});
        };
        e.SetSceneList({core::SceneLayout{"Menu", ground}, core::SceneLayout{"Match", ground},
                        core::SceneLayout{"Empty", [](core::Scene&) {}}});
        e.LoadSceneNow(0);
    }

    // A surviving pool holder with one idle power-up under it, as the game's pooler keeps them.
    core::SceneObject& Pooler() {
        core::SceneObject& pooler = Object("ObjectPooler");
        Eng().DontDestroyOnLoad(&pooler);
        core::SceneObject& powerUp = Object("PowerUp", {}, TestLayers::Pickup, &pooler);
        powerUp.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.isTrigger = true});
        powerUp.SetActive(false);
        return pooler;
    }
};

TEST_F(SceneLoadTest, EachSceneHasItsOwnWorld) {
    phys::PhysicsWorld* menuWorld = &World();
    Steps(1);
    EXPECT_EQ(menuWorld->ColliderCount(), 1);
    EXPECT_EQ(menuWorld->GetScene().Name(), "Menu");
    Eng().LoadSceneNow(1);
    phys::PhysicsWorld* matchWorld = &World();
    EXPECT_EQ(matchWorld->GetScene().Name(), "Match");
    Steps(1);
    EXPECT_EQ(matchWorld->ColliderCount(), 1);
}

TEST_F(SceneLoadTest, SurvivingBallJoinsTheNextScenesWorld) {
    core::SceneObject& ball = Ball({0, 3, 0});
    Eng().DontDestroyOnLoad(&ball);
    Steps(100);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    ball.GetTransform().SetPosition({0, 3, 0});
    Eng().LoadSceneNow(1);
    EXPECT_FALSE(Body(ball).IsInWorld());
    Steps(100);
    EXPECT_TRUE(Body(ball).IsInWorld());
    EXPECT_EQ(Body(ball).World(), &World());
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);  // landed on the match scene's ground
    EXPECT_EQ(World().ColliderCount(), 2);
}

TEST_F(SceneLoadTest, SurvivorsGetAWorldEvenInASceneWithoutPhysics) {
    core::SceneObject& ball = Ball({0, 3, 0});
    Eng().DontDestroyOnLoad(&ball);
    Steps(1);
    Eng().LoadSceneNow(2);
    EXPECT_EQ(phys::PhysicsWorld::Find(Eng()), nullptr);
    Steps(2);
    ASSERT_NE(phys::PhysicsWorld::Find(Eng()), nullptr);
    EXPECT_TRUE(Body(ball).IsInWorld());
    const float y = ball.GetTransform().Position().y;
    Steps(10);
    EXPECT_LT(ball.GetTransform().Position().y, y);  // nothing to land on
}

TEST_F(SceneLoadTest, PooledPowerUpSpawnedIntoTheMatchMeetsAFootballer) {
    core::SceneObject& pooler = Pooler();
    Steps(1);
    Eng().LoadSceneNow(1);
    // Spawn: out of the pool, placed on the pitch, shown.
    core::SceneObject& powerUp = *pooler.FindChild("PowerUp");
    powerUp.SetParent(nullptr);
    powerUp.GetTransform().SetPosition({0, 0.5f, 0});
    powerUp.SetActive(true);
    core::SceneObject& player = KinematicBox("Player", {-3, 0.5f, 0}, {1, 1, 1}, TestLayers::Body);
    Recorder& rp = Rec(player);
    Recorder& ru = Rec(powerUp);
    for (int i = 0; i < 30; ++i) {
        player.GetTransform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(rp.Count(Kind::TriggerEnter, "PowerUp"), 1);
    EXPECT_EQ(ru.Count(Kind::TriggerEnter, "Player"), 1);
    // Collected: back into the pool, inactive. The footballer hears the end at once.
    powerUp.SetActive(false);
    powerUp.SetParent(&pooler);
    EXPECT_EQ(rp.Count(Kind::TriggerExit, "PowerUp"), 1);
    // The static power-up trigger never reported the static ground.
    EXPECT_EQ(ru.Count(Kind::TriggerEnter, "Ground"), 0);
}

TEST_F(SceneLoadTest, SceneObjectsTouchingASurvivorEndTheirContactsWhenTheSceneGoes) {
    core::SceneObject& ball = Ball({0, 0.5f, 0});
    Eng().DontDestroyOnLoad(&ball);
    Recorder& rb = Rec(ball);
    Steps(5);
    ASSERT_EQ(rb.Count(Kind::CollisionEnter, "Ground"), 1);
    Eng().LoadSceneNow(1);
    EXPECT_EQ(rb.Count(Kind::CollisionExit, "Ground"), 1);
    Steps(5);
    EXPECT_EQ(rb.Count(Kind::CollisionEnter, "Ground"), 2);  // the match scene's ground
}

}  // namespace
}  // namespace physics_test
