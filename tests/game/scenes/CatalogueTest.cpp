/*
 * Checks that what the resource catalogue offers can be built and behaves in a running scene.
 * SetUp registers the game's scenes, ResourcesPooler hands out templates and pictures, and make
 * turns a template into a live object. The first test needs no match scene; the others call
 * startMatchScene first, then step the physics or use the scene's pooler. Simulation runs at 50
 * steps a second.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/ResourceCatalogue.h"
#include "game/art/LookTuning.h"
#include "game/formation/PlayerAnimator.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/ObjectCollision.h"
#include "game/match/footballer/ObjectRagdoll.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/PitchColliders.h"
#include "game/scenes/SceneLooks.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

using namespace game;
using engine::core::SceneObject;
using engine::physics::Layers;
using foundation::ResourcesPooler;

namespace {

class CatalogueTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override { scenes::RegisterScenes(Eng()); }
    // A missing template gives null instead of a dereference, so the caller's ASSERT_NE can report
    // which path failed.
    SceneObject* make(const engine::core::TemplatePtr& t, glm::vec3 at = {}) {
        return t ? Eng().Instantiate(*t, at) : nullptr;
    }
    // The match's pitch with its colliders and nothing in play.
    void startMatchScene() {
        // The list has a single entry, which makes index 0 in the load below the pitch scene.
        Eng().SetSceneList({{"Pitch", [](engine::core::Scene& scene) {
                                 const auto look = scenes::BuildMatchLook(scene.GetEngine());
                                 scenes::AddPitchColliders(look.pitch);
                             }}});
        Eng().LoadSceneNow(0);
        Steps(1);
    }
};

TEST_F(CatalogueTest, EveryPathTheGameLoadsHoldsTheRightKindOfTemplate) {
    auto& rp = ResourcesPooler::Instance();
    for (int i = 0; i < 5; ++i) {
        SceneObject* player = make(rp.GetPlayer(i));
        // The assertion ends the test on null, as the lines after it use the object directly.
        ASSERT_NE(player, nullptr) << i;
        EXPECT_NE(player->GetComponent<formation::PlayerAnimator>(), nullptr);
        EXPECT_NE(player->GetComponent<match::ObjectRagdoll>(), nullptr);
        SceneObject* dummy = make(rp.GetDummyPlayer(i));
        ASSERT_NE(dummy, nullptr) << i;
        EXPECT_NE(dummy->GetComponent<foundation::PoolObject>(), nullptr);
        EXPECT_EQ(dummy->Layer(), game::foundation::GameLayers::DummyPlayer);
    }
    // Valid levels are 0 to 4; one past the end gives null and does not fall back to the last
    // level.
    EXPECT_EQ(rp.GetPlayer(5), nullptr) << "there are five levels";

    SceneObject* ball = make(rp.GetBall(0));
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->CompareTag("Ball"));
    EXPECT_EQ(ball->Layer(), Layers::NameToLayer("Ball"));
    EXPECT_NE(ball->GetComponent<match::BallObject>(), nullptr);
    EXPECT_NE(ball->GetComponent<match::ObjectCollision>(), nullptr);
    EXPECT_NE(ball->GetComponent<engine::physics::SphereCollider>(), nullptr);

    for (int k = 0; k < 5; ++k) {
        SceneObject* p = make(rp.GetPowerUp(static_cast<CollectablePowerUp>(k)));
        ASSERT_NE(p, nullptr) << k;
        EXPECT_TRUE(p->CompareTag("CollectablePowerUp"));
        EXPECT_EQ(p->Layer(), game::foundation::GameLayers::CollectablePowerUp);
        auto* trigger = p->GetComponent<engine::physics::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        // A power-up is collected by overlap, so its box must be a trigger; a solid one would push
        // bodies away.
        EXPECT_TRUE(trigger->IsTrigger());
    }
    SceneObject* effect = make(rp.GetEffect("BallTouchEffect"));
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetComponent<foundation::PoolObject>(), nullptr);
    SceneObject* mark = make(rp.GetPlayerMark());
    ASSERT_NE(mark, nullptr);
    auto* markComp = mark->GetComponent<match::PlayerFormationMark>();
    ASSERT_NE(markComp, nullptr);
    EXPECT_TRUE(markComp->markImage.Alive());

    // Every banner index in use has its own picture.
    std::set<std::uint64_t> designs;  // a hash of each picture's pixels
    // Index 0 has a picture as well, so 0 to 10 makes eleven, the number of different hashes
    // expected below.
    for (int b = 0; b <= 10; ++b) {
        auto img = rp.GetBannerSprite(b);
        ASSERT_NE(img, nullptr) << b;
        EXPECT_GT(img->width, 0);
        const auto pixels = img->GetPixels();
        // Four bytes are stored for each pixel.
        EXPECT_EQ(pixels->size(), static_cast<std::size_t>(img->width * img->height * 4));
        std::uint64_t h = 1469598103934665603ull;
        // The multiply after each xor makes the hash depend on the order of the bytes, so pictures
        // with the same bytes arranged differently also get different values in practice. Unsigned
        // overflow simply wraps.
        for (std::uint8_t byte : *pixels) h = (h ^ byte) * 1099511628211ull;
        designs.insert(h);
    }
    EXPECT_EQ(designs.size(), 11u);
    EXPECT_EQ(rp.GetBannerSprite(11), nullptr);
}

TEST_F(CatalogueTest, BallDroppedOnTheCentreSpotComesToRestOnThePitch) {
    startMatchScene();
    SceneObject* ball = make(ResourcesPooler::Instance().GetBall(0), {0, 10, 0});
    auto* body = ball->GetComponent<engine::physics::RigidBody>();
    ASSERT_NE(body, nullptr);
    // This is 400 steps, or eight seconds, for the fall from height 10 and the bounces to die
    // down.
    Steps(50 * 8);
    // The position is the ball's centre, so at rest on a pitch at height 0 it sits one radius up.
    EXPECT_NEAR(ball->GetTransform().Position().y, game::scenes::kBallRadius, 0.05f);
    EXPECT_LT(glm::length(body->Velocity()), 0.2f);
}

TEST_F(CatalogueTest, AFastBallStaysInsideTheWallsAndAGoalIsNoticedByItsRelay) {
    startMatchScene();
    SceneObject* ball = make(ResourcesPooler::Instance().GetBall(0), {0, 0.6f, 0});
    auto* body = ball->GetComponent<engine::physics::RigidBody>();
    // At 200 units a second the ball covers 4 units in one step, enough to jump past a thin wall
    // if only the end positions were tested. Without a wall it would be some 200 units out after
    // the 50 steps.
    body->SetVelocity({200, 0, 0});
    Steps(50);
    EXPECT_LT(std::abs(ball->GetTransform().Position().x), 16.5f) << "through the side wall";

    // The callback below holds this list by reference, so the simulation must not step once the
    // list has gone out of scope.
    std::vector<SceneObject*> touched;
    auto* relay = ball->GetComponent<match::ObjectCollision>();
    // The relay is set up after the wall shot, so contacts from that part do not reach the list.
    relay->Init({"PlayerCollider", "GoalCollider"},
                std::function<void(SceneObject*)>([&](SceneObject* o) { touched.push_back(o); }));
    ball->GetTransform().SetPosition({0, 0.6f, 20});
    body->SetVelocity({0, 0, 30});
    // Spin left over from the wall shot would bend the path towards the goal, so it is cleared
    // along with the old velocity.
    body->SetAngularVelocity({0, 0, 0});
    // From z = 20 at 30 units a second the ball passes 26.75 after about a quarter of a second.
    // With nothing to stop it, it would end near z = 50, well beyond the limit checked below.
    Steps(50);
    ASSERT_FALSE(touched.empty()) << "the ball never reached the goal volume";
    EXPECT_TRUE(touched.back()->CompareTag("GoalCollider"));
    EXPECT_EQ(touched.back()->Name(), "OpponentGoal");
    EXPECT_LT(ball->GetTransform().Position().z, 26.75f + game::art::tuning::kGoalDepth + 0.5f)
        << "the net held it";
}

TEST_F(CatalogueTest, PowerUpPoolsSpawnFromTheCatalogueAndGoHome) {
    startMatchScene();
    // The pooler belongs to the loaded scene, so the scene has to be started before it is asked
    // for.
    auto* pooler = foundation::ObjectPooler::SceneInstance();
    const char* tag = "FreezeOpponent";
    pooler->AddNewPool({tag, ResourcesPooler::Instance().GetPowerUp(CollectablePowerUp::FreezeOpponent), 1});
    auto* p = pooler->SpawnFromPool<foundation::PoolObject>(tag, {3, 0, 3}, {}, nullptr, true);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Object().ActiveInHierarchy());
    // Destroy on a pooled object hands it back to its pool, which then counts it as idle.
    p->Destroy();
    EXPECT_EQ(pooler->IdleCount(tag), 1u);
}

}  // namespace
