// The singletons and the scene switch the rest of the game stands on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/GameStrings.h"
#include "game/foundation/ScenesManager.h"
#include "game/foundation/Singleton.h"
#include "game/progress/GameManager.h"
#include "support/TestSupport.h"

using namespace game::foundation;
using engine::core::log::Level;
using game::progress::GameManager;

namespace {

struct Counted : Singleton<Counted> {
    // Static, because the count has to outlast the instance it counts.
    static inline int constructed = 0;
    Counted() { ++constructed; }
};

struct Fussy : Singleton<Fussy> {
    static inline int attempts = 0;
    Fussy() {
        // The count rises before the throw, so the failed try is included: attempt 1 throws,
        // attempt 2 succeeds, and the test expects 2.
        if (++attempts == 1) throw std::runtime_error("first construction fails");
    }
};

class SpineTest : public testing_support::HeadlessTest {};

TEST_F(SpineTest, PlainSingletonIsBuiltOnceAndRetriedAfterAFailedConstructor) {
    // An instance left from earlier would be handed back without running the constructor, and
    // constructed would stay 0 instead of 1.
    Counted::ResetInstance();
    Counted::constructed = 0;
    Counted& a = Counted::Instance();
    Counted& b = Counted::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::constructed, 1);

    EXPECT_THROW(Fussy::Instance(), std::runtime_error);
    EXPECT_FALSE(Fussy::HasInstance());
    EXPECT_NO_THROW(Fussy::Instance()) << "the lock was released and the next read tries again";
    EXPECT_EQ(Fussy::attempts, 2);
}

TEST_F(SpineTest, SceneInstanceCreatesARenamedSurvivorThatOutlivesSceneSwitches) {
    Eng().SetSceneList({{"A", nullptr}, {"B", nullptr}});
    Eng().LoadSceneNow(0);
    GameManager* gm = GameManager::SceneInstance();
    ASSERT_NE(gm, nullptr);
    const std::string name = gm->Object().Name();
    // The suffix is 17 characters with its leading space. The length check keeps size() - 17 from
    // wrapping round on a shorter name.
    EXPECT_EQ(name.size() >= 17 ? name.substr(name.size() - 17) : name, " (SceneSingleton)");
    EXPECT_EQ(GameManager::SceneInstance(), gm);

    // A Ref can be asked whether its object still lives; comparing gm alone would not show that.
    engine::core::Ref<GameManager> ref(gm);
    Eng().LoadSceneNow(1);
    Eng().LoadSceneNow(0);
    EXPECT_TRUE(ref.Alive());
    EXPECT_EQ(GameManager::SceneInstance(), gm);
    EXPECT_EQ(gm->Object().Name(), name) << "renamed once";

    // Destroying the object must also make SceneInstance stop returning the old pointer: the next
    // call builds a new one, which again survives scene loads.
    Eng().Destroy(&gm->Object());
    Steps(1);
    EXPECT_FALSE(ref.Alive());
    GameManager* again = GameManager::SceneInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
    EXPECT_TRUE(again->Object().SurvivesSceneLoad());
}

TEST_F(SpineTest, DuplicatesAreReportedAndRemoved) {
    auto& first = Eng().CreateObject("First");
    first.AddComponent<GameManager>();
    // Made second, so it is the one to go: SceneInstance keeps First, and the extra is gone a step
    // later.
    Eng().CreateObject("Second").AddComponent<GameManager>();
    GameManager* gm = GameManager::SceneInstance();
    EXPECT_EQ(&gm->Object(), &first);
    EXPECT_TRUE(Logged().Contains(Level::Warning, "Found 2 instances of First"));
    Steps(1);
    EXPECT_EQ(Eng().FindObjectsOfType<GameManager>(true).size(), 1u);
}

TEST_F(SpineTest, RunSceneMapsTypesToListPositions) {
    Eng().SetSceneList({{"Menu", nullptr}, {"Play", nullptr}});
    Eng().LoadSceneNow(0);
    ScenesManager::Instance().RunScene(SceneType::Play);
    // The switch is given a step to happen before the index is read.
    Steps(1);
    EXPECT_EQ(Eng().ActiveScene().BuildIndex(), 1);
    ScenesManager::Instance().RunScene(SceneType::Menu);
    Steps(1);
    EXPECT_EQ(Eng().ActiveScene().BuildIndex(), 0);
    // Value 7 has no place in the two-scene list, so no load may be queued.
    ScenesManager::Instance().RunScene(static_cast<SceneType>(7));
    EXPECT_FALSE(Eng().HasPendingSceneLoad());

    EXPECT_EQ(GameStrings::Instance().GetTag(GameStrings::TagValue::Goal), "GoalCollider");
    EXPECT_EQ(GameStrings::Instance().GetLayer(GameStrings::LayerValue::Goal), "GoalCollider");
    EXPECT_EQ(GameStrings::Instance().GetTag(static_cast<GameStrings::TagValue>(3)), "");
}

}  // namespace
