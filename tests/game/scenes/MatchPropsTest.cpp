/*
 * Checks the goals, their cloth nets, the power-up places and the side walls by shooting real
 * balls at them in a headless engine. Tests load either the full play scene or, through
 * buildPitch(), a bare pitch where nothing else can touch the ball. ball() wires each ball's goal
 * reports into the shared goals list. The nets gather their balls once, about two seconds after
 * the goals are made, so a net test has to spawn its ball first, wait past that moment, and only
 * then shoot.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/ClothNet.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/art/ClothNetLook.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/ball/EffectObject.h"
#include "game/match/ball/GoalObject.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MatchProps.h"
#include "game/scenes/PitchColliders.h"
#include "game/scenes/SceneLooks.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

using engine::core::SceneObject;
using engine::physics::ClothNet;
using game::match::BallObject;
using game::match::GoalObject;

namespace {

// The pitch with its walls, goals and nets, and nothing else of the match.
class MatchPropsTest : public testing_support::HeadlessTest {
protected:
    // One entry for each report, in order: true when the player scored, false for a goal against.
    // A list rather than a flag, so that a goal reported twice is noticed.
    std::vector<bool> goals;

    // Only makes the scenes known. Each test picks and loads its own, so nothing can be looked up
    // before that.
    void SetUp() override { game::scenes::RegisterScenes(Eng()); }
    void buildPitch() {
        // A list of one scene, loaded by its index 0. The walls and goals are attached to the
        // pitch object that the look returns, so the look has to be built first.
        Eng().SetSceneList({{"Props", [](engine::core::Scene& scene) {
                                 auto look = game::scenes::BuildMatchLook(scene.GetEngine());
                                 game::scenes::AddPitchColliders(look.pitch);
                                 game::scenes::AddGoals(look.pitch);
                             }}});
        Eng().LoadSceneNow(0);
        Steps(1);
    }
    // Needs a loaded scene. The spot matters: tests that wait for the nets start the ball 10 above
    // the pitch near the middle, far from both goals, so that waiting scores nothing.
    BallObject* ball(glm::vec3 at) {
        BallObject* b = game::scenes::SpawnMatchBall(Eng());
        b->Init([this](bool scored) { goals.push_back(scored); });
        b->GetTransform().SetPosition(at);
        return b;
    }
    static std::vector<GoalObject*> goalsOf(engine::core::Engine& e) {
        return e.FindObjectsOfType<GoalObject>();
    }
    static engine::physics::RigidBody& body(BallObject* b) {
        return *b->Object().GetComponent<engine::physics::RigidBody>();
    }
};

TEST_F(MatchPropsTest, TheMatchSceneHasBothGoalsWithTheirNetsAndTenPowerUpPlaces) {
    Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
    Steps(1);
    auto found = goalsOf(Eng());
    ASSERT_EQ(found.size(), 2u);
    for (GoalObject* g : found) {
        // Compares two yes-or-no answers, so it holds for both goals: the player's must lie at
        // negative z and the other one must not.
        EXPECT_EQ(g->IsUserGoal(), g->GetTransform().Position().z < 0)
            << "the player's goal is at negative z";
        EXPECT_TRUE(g->Object().CompareTag("GoalCollider"));
        EXPECT_EQ(g->Object().Layer(), game::foundation::GameLayers::GoalCollider);
        // The net is a separate object that the goal refers to; its look sits beside the cloth on
        // that object.
        ClothNet* net = g->netCloth.Get();
        ASSERT_NE(net, nullptr);
        EXPECT_NE(net->Object().GetComponent<game::art::ClothNetLook>(), nullptr) << "the net is drawn";
    }
    auto* spawner = Eng().FindObjectOfType<game::match::CollectablePowerUpSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->slots.size(), 10u);
    // Five places in each half keep the power-ups fair to both sides, and the limits keep them
    // inside the walls and off the goal lines.
    int near = 0, far = 0;
    for (const glm::vec3& p : game::scenes::PowerUpPlaces()) {
        (p.z < 0 ? near : far)++;
        EXPECT_LT(std::abs(p.x), 14.0f);
        EXPECT_LT(std::abs(p.z), 24.0f);
    }
    EXPECT_EQ(near, 5);
    EXPECT_EQ(far, 5);
}

TEST_F(MatchPropsTest, TheNetsFeelTheBallsThatArePresentTwoSecondsAfterTheGoalsAreMade) {
    buildPitch();
    BallObject* first = ball({0, 10, 0});
    // The checks bracket the two-second mark: at 1.9 s the nets know no ball, at 2.1 s they have
    // gathered. The second ball appears after that and must still be unknown a second later, at
    // 3.1 s.
    Advance(1.9f);
    for (GoalObject* g : goalsOf(Eng())) EXPECT_TRUE(g->netCloth->Spheres().empty());
    Advance(0.2f);
    BallObject* late = ball({5, 10, 0});
    Advance(1.0f);
    for (GoalObject* g : goalsOf(Eng())) {
        EXPECT_EQ(g->netCloth->Spheres(),
                  std::vector<engine::physics::SphereCollider*>{first->GetCollider()});
    }
    // Shows that the late ball does have a collider, so it is missing from the nets because of its
    // timing and not for want of a sphere.
    EXPECT_NE(late->GetCollider(), nullptr);
}

TEST_F(MatchPropsTest, AShotIntoTheOpponentsGoalIsReportedOnceAndBulgesItsDrawnNet) {
    buildPitch();
    BallObject* b = ball({0, 10, 0});
    Advance(2.1f);  // the nets have the ball now
    GoalObject* target = nullptr;
    for (GoalObject* g : goalsOf(Eng())) {
        if (!g->IsUserGoal()) target = g;
    }
    ASSERT_NE(target, nullptr);
    ClothNet& net = *target->netCloth;
    // A copy, because the cloth's own vertices move with each step and the bulge is measured
    // against this resting shape.
    const std::vector<glm::vec3> rest = net.Vertices();

    // Close in front of the goal, a little off centre and moving at 24 toward positive z, so the
    // ball is in the net well before the loop ends.
    b->GetTransform().SetPosition({0.5f, 1.0f, 18.0f});
    body(b).SetVelocity({0, 1.0f, 24.0f});
    // Keeps the largest distance that any vertex has moved at any step, as the cloth may swing
    // back before the sixty steps are over.
    float bulge = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (std::size_t v = 0; v < rest.size(); ++v)
            bulge = std::max(bulge, glm::length(net.Vertices()[v] - rest[v]));
    }
    EXPECT_EQ(goals, std::vector<bool>{true}) << "the player scored, once";
    EXPECT_GT(bulge, 0.15f) << "the ball pushed the net";

    // The drawn net is the cloth: same corners, unit normals.
    auto* look = net.Object().GetComponent<game::art::ClothNetLook>();
    ASSERT_NE(look, nullptr);
    const auto* mesh = look->CurrentMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertices.size(), net.Vertices().size());
    // More than one rebuild means the mesh was made anew after its first version, and so follows
    // the moving cloth.
    EXPECT_GT(look->Rebuilds(), 1u);
    for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
        // Mesh vertices are in the net object's frame while the cloth keeps its own in world
        // space, so they are converted before comparing index by index.
        const glm::vec3 world = net.GetTransform().TransformPoint(mesh->vertices[v].position);
        ASSERT_NEAR(glm::length(world - net.Vertices()[v]), 0.0f, 1e-3f) << v;
        ASSERT_NEAR(glm::length(mesh->vertices[v].normal), 1.0f, 1e-3f) << v;
    }
}

TEST_F(MatchPropsTest, AfterAResetTheNetStillFeelsTheBall) {
    buildPitch();
    BallObject* b = ball({0, 10, 0});
    Advance(2.1f);
    // The net got its ball at 2.1 s and will not look for it again, so the link must survive the
    // ball's hiding and return. A net that dropped the sphere then would let the shot through
    // without a bulge.
    b->ResetBall();  // hiding takes its sphere out of the world for a moment
    Steps(2);
    GoalObject* target = nullptr;
    for (GoalObject* g : goalsOf(Eng())) {
        if (g->IsUserGoal()) target = g;
    }
    ASSERT_NE(target, nullptr);
    ClothNet& net = *target->netCloth;
    // Taken after the reset, so that only the shot itself can count as a bulge.
    const std::vector<glm::vec3> rest = net.Vertices();
    b->GetTransform().SetPosition({-0.5f, 1.0f, -18.0f});
    body(b).SetVelocity({0, 1.0f, -24.0f});
    float bulge = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (std::size_t v = 0; v < rest.size(); ++v)
            bulge = std::max(bulge, glm::length(net.Vertices()[v] - rest[v]));
    }
    EXPECT_EQ(goals, std::vector<bool>{false}) << "the player's own goal";
    EXPECT_GT(bulge, 0.15f);
}

TEST_F(MatchPropsTest, TheNetsBackSlopesFromTheGroundUpToTheBarsStanchions) {
    buildPitch();
    for (GoalObject* g : goalsOf(Eng())) {
        ClothNet& net = *g->netCloth;
        const auto res = net.GetSettings().resolution;
        // Vertices run row by row from the ground up, so res.x / 2 is the middle of the bottom
        // row. In a grid 5 wide and 4 high that is 2, and the middle of the top row is 3 * 5 + 2 =
        // 17. The goal's frame lets one check serve both goals, though they face opposite ways.
        const glm::vec3 bottom = g->GetTransform().InverseTransformPoint(net.Vertices()[res.x / 2]);
        const glm::vec3 top =
            g->GetTransform().InverseTransformPoint(net.Vertices()[(res.y - 1) * res.x + res.x / 2]);
        EXPECT_NEAR(bottom.y, 0.0f, 0.05f);
        EXPECT_NEAR(top.y, 3.0f, 0.05f);
        EXPECT_LT(bottom.z, top.z) << "the foot lies further back than the top";
        EXPECT_LT(top.z, 0.0f) << "all of it behind the goal line";
    }
}

TEST_F(MatchPropsTest, AShotAtTheSideWallPlaysAPuffWhereItHits) {
    buildPitch();
    BallObject* b = ball({10, 0.6f, 0});
    Steps(1);
    // From x = 10 the ball has less than 5 to travel to the wall, which it covers early in the 25
    // steps. The rest of them let it bounce, so its velocity points back by the time it is read.
    body(b).SetVelocity({25, 0, 0});
    Steps(25);
    auto effects = Eng().FindObjectsOfType<game::match::EffectObject>();
    // Asserted, since the next line takes the first effect from the list.
    ASSERT_FALSE(effects.empty());
    const float x = effects.front()->GetTransform().Position().x;
    EXPECT_GT(x, 13.8f) << "where the ball meets the wall's inner face (14.85)";
    EXPECT_LT(x, 15.0f);
    EXPECT_LT(body(b).Velocity().x, 0.0f) << "and the ball came back";
}

}  // namespace
