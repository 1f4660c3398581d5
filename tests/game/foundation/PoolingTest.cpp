/*
 * Checks how pooled objects are handed out, taken back and grown, and how stored templates and
 * images are found by path. The fixture drops the pooler before and after a test, so a test's
 * first call to pooler() makes a new one and no idle object carries over. The pool tests register
 * a tag with a template and a starting count, spawn through the tag, and send an instance back
 * with its own Destroy.
 */
#include <gtest/gtest.h>

#include "engine/services/ResourceCatalogue.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "support/TestSupport.h"

using namespace game::foundation;
using engine::core::SceneObject;
using engine::services::ResourceCatalogue;

namespace {

// Counts its own spawns and returns and remembers the id of the template that built it, so a test
// can tell a reused instance from a new one.
struct Pooled : PoolObject {
    int spawns = 0, returns = 0;
    int templateId = 0;
    bool activeAtSpawn = false;
    void OnSpawn() override {
        ++spawns;
        // Read inside OnSpawn, because afterwards the test could not tell whether activation came
        // before or after the call.
        activeAtSpawn = Object().ActiveInHierarchy();
    }
    void OnDestroyObject() override { ++returns; }
};
struct OtherPooled : PoolObject {};

// The id is captured by value, so the builder still works after this function returns, and a copy
// made much later carries the right id.
engine::core::TemplatePtr pooledTemplate(int id) {
    return std::make_shared<engine::core::Template>(
        engine::core::Template{"Pooled" + std::to_string(id),
                               [id](SceneObject& root) { root.AddComponent<Pooled>()->templateId = id; }});
}

class PoolingTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override { ObjectPooler::ForgetInstance(); }
    void TearDown() override { ObjectPooler::ForgetInstance(); }
    ObjectPooler& pooler() { return *ObjectPooler::SceneInstance(); }
};

TEST_F(PoolingTest, UnknownTagLogsNoObjectsAndCreatesNothing) {
    // Counted before the first pooler() call, since that call itself adds an object.
    const auto before = Eng().ObjectCount();
    EXPECT_EQ(pooler().SpawnFromPool<Pooled>("Nope", {}, {}, nullptr, true), nullptr);
    EXPECT_TRUE(Logged().Contains(engine::core::log::Level::Warning, "No Objects"));
    EXPECT_EQ(Eng().ObjectCount(), before + 1) << "only the pooler itself was made";
}

TEST_F(PoolingTest, PoolsGrowOneAtATimeAndReturnInFirstInFirstOutOrder) {
    pooler().AddNewPool({"P", pooledTemplate(1), 1});
    EXPECT_EQ(pooler().IdleCount("P"), 1u);
    Pooled* a = pooler().SpawnFromPool<Pooled>("P", {1, 2, 3}, {}, nullptr, true);
    Pooled* b = pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "an empty queue grows by one";
    EXPECT_EQ(a->spawns, 1);
    EXPECT_TRUE(a->activeAtSpawn);
    EXPECT_EQ(a->Object().Parent(), &pooler().Object()) << "no parent given: stays under the pooler";
    EXPECT_NEAR(glm::distance(a->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);

    // The order matters: a joins the queue before b, and the two spawns below must get them back
    // in that order.
    a->Destroy();
    b->Destroy();
    EXPECT_EQ(a->returns, 1);
    EXPECT_EQ(pooler().IdleCount("P"), 2u);
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_EQ(pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, false), a) << "longest waiting first";
    EXPECT_EQ(pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, false), b);
}

TEST_F(PoolingTest, AnEmptyPoolMakesNothingUntilAskedThenGrowsFromItsTemplate) {
    const auto before = Eng().ObjectCount();
    pooler().AddNewPool({"P", pooledTemplate(4), 0});
    EXPECT_EQ(pooler().IdleCount("P"), 0u);
    EXPECT_EQ(Eng().ObjectCount(), before + 1) << "only the pooler itself was made";
    Pooled* p = pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, true);
    ASSERT_NE(p, nullptr) << "the template is kept though no copy was made up front";
    EXPECT_EQ(p->templateId, 4);
    EXPECT_FALSE(Logged().Contains(engine::core::log::Level::Warning, "No Objects"));
}

TEST_F(PoolingTest, SecondRegistrationOfATagIsIgnored) {
    pooler().AddNewPool({"P", pooledTemplate(1), 1});
    // Neither the count of 5 nor template 2 may reach the pool: idle stays 1, and the copy built
    // below still carries id 1.
    pooler().AddNewPool({"P", pooledTemplate(2), 5});
    EXPECT_EQ(pooler().IdleCount("P"), 1u);
    pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, true);
    Pooled* grown = pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, true);
    EXPECT_EQ(grown->templateId, 1) << "growth uses the first template";
}

TEST_F(PoolingTest, SpawnUnderAParentPlacesItThereAndTheWrongTypeIsAnError) {
    pooler().AddNewPool({"P", pooledTemplate(1), 1});
    SceneObject& parent = Eng().CreateObject("Parent");
    // The parent is moved off the origin so that a position taken as local would show: {4, 0, 4}
    // would end up at x 14.
    parent.GetTransform().SetPosition({10, 0, 0});
    Pooled* p = pooler().SpawnFromPool<Pooled>("P", {4, 0, 4}, {}, &parent, true);
    EXPECT_EQ(p->Object().Parent(), &parent);
    EXPECT_NEAR(glm::distance(p->GetTransform().Position(), glm::vec3(4, 0, 4)), 0.0f, 1e-5f);
    EXPECT_FALSE(p->Object().SurvivesSceneLoad()) << "it now belongs to the parent's scene";
    p->Destroy();
    // Destroy gives the instance back to the pool, so it must stop belonging to the parent's
    // scene, or a scene load would take an idle copy with it.
    EXPECT_TRUE(p->Object().SurvivesSceneLoad());
    // The tag is known and an instance is idle, so the failure comes from the type asked for, not
    // from an empty pool.
    EXPECT_THROW(pooler().SpawnFromPool<OtherPooled>("P", {}, {}, nullptr, true), std::bad_cast);
}

TEST_F(PoolingTest, PoolsAndIdleInstancesOutliveTheirScene) {
    Eng().SetSceneList({{"A", nullptr}, {"B", nullptr}});
    Eng().LoadSceneNow(0);
    pooler().AddNewPool({"P", pooledTemplate(1), 2});
    SceneObject& holder = Eng().CreateObject("Holder");
    // Two copies, one taken out: the scene load removes the one under Holder and the other stays
    // idle, which leaves the 1 counted below. A Ref is held because a raw pointer could not be
    // tested after that.
    engine::core::Ref<Pooled> out(pooler().SpawnFromPool<Pooled>("P", {}, {}, &holder, true));
    Eng().LoadSceneNow(1);
    EXPECT_FALSE(out.Alive()) << "an instance left in the scene goes with it";
    EXPECT_EQ(pooler().IdleCount("P"), 1u);
    EXPECT_NE(pooler().SpawnFromPool<Pooled>("P", {}, {}, nullptr, true), nullptr);
}

TEST_F(PoolingTest, CatalogueBuildsPathsAndLoadsWhatIsStored) {
    auto& cat = Eng().Service<ResourceCatalogue>();
    auto& rp = ResourcesPooler::Instance();
    EXPECT_EQ(rp.GetPlayer(0), nullptr) << "nothing stored: none";
    auto tmpl = pooledTemplate(3);
    cat.RegisterTemplate("PlayerObjects/Player_0", tmpl);
    cat.RegisterTemplate("Effects/BallTouchEffect", tmpl);
    EXPECT_EQ(rp.GetPlayer(0), tmpl);
    EXPECT_EQ(rp.GetEffect("BallTouchEffect"), tmpl);
    EXPECT_EQ(rp.GetEffect("/BallTouchEffect"), nullptr) << "plain concatenation, no separator added";

    const std::pair<game::CollectablePowerUp, const char*> names[] = {
        {game::CollectablePowerUp::BouncyBall, "BouncyBall"},
        {game::CollectablePowerUp::FireBall, "FireBall"},
        {game::CollectablePowerUp::MovementSpeed, "MovementSpeed"},
        {game::CollectablePowerUp::FreezeOpponent, "FreezeOpponent"},
        {game::CollectablePowerUp::BigBall, "BigBall"},
        {static_cast<game::CollectablePowerUp>(9), "BouncyBall"},
    };
    for (auto& [type, name] : names) EXPECT_EQ(ResourcesPooler::getPowerUpName(type), name);
    EXPECT_EQ(ResourcesPooler::PowerUpPath(game::CollectablePowerUp::FreezeOpponent),
              "PowerUpObjects/FreezeOpponent");
    EXPECT_EQ(ResourcesPooler::BannerPath(10), "TeamLogos/Logo_10");

    int made = 0;
    cat.RegisterImage("TeamLogos/Logo_1", [&] {
        // Counts loader runs: three lookups of banner 1 below must run it once, so the image is
        // kept after the first.
        ++made;
        return std::make_shared<engine::render::Bitmap>();
    });
    EXPECT_NE(rp.GetBannerSprite(1), nullptr);
    EXPECT_EQ(rp.GetBannerSprite(1), rp.GetBannerSprite(1));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rp.GetBannerSprite(2), nullptr);
}

}  // namespace
