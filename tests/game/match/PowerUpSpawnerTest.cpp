/*
 * Runs the power-up spawner from its first timed attempt to the return of each item to its pool,
 * along with the spin, the templates and the touch effect. A test builds places, starts the
 * spawner and moves time on; each attempt puts one power-up of a random kind into a free place,
 * and OnCollect or Stop empties the place again. The pools are shared through the scene's
 * ObjectPooler, so the tests compare idle counts before and after to catch items that are lost or
 * handed back twice.
 */
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/fx/Tweener.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/EffectObject.h"
#include "game/match/powerups/CollectableItemSlot.h"
#include "game/match/powerups/CollectablePowerUpObject.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/scenes/MatchProps.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

using engine::core::SceneObject;
using game::CollectablePowerUp;
using game::foundation::ObjectPooler;
using game::foundation::ResourcesPooler;
using game::match::CollectableItemSlot;
using game::match::CollectablePowerUpObject;
using game::match::CollectablePowerUpSpawner;

namespace {

// Holds one spawner per test; makeSpawner has to run before slots or filled is used, since both
// read through the pointer.
class SpawnerTest : public testing_support::HeadlessTest {
protected:
    CollectablePowerUpSpawner* spawner = nullptr;

    void SetUp() override { game::scenes::RegisterScenes(Eng()); }

    // A spawner with `places` places in a row, each with its glow; the match's own with -1.
    void makeSpawner(int places, float spawnCd = 1.0f) {
        if (places < 0) {
            spawner = &game::scenes::BuildPowerUpSpawner(Eng());
        } else {
            auto& root = Eng().CreateObject("Spawner");
            spawner = root.AddComponent<CollectablePowerUpSpawner>();
            for (int i = 0; i < places; ++i) {
                auto& place = Eng().CreateObject("Place", &root);
                // Places lie 3 apart along x (0, 3, 6 for three of them), so a power-up put at the
                // wrong place is noticed by its position.
                place.GetTransform().SetPosition({3.0f * static_cast<float>(i), 0, 5});
                auto* slot = place.AddComponent<CollectableItemSlot>();
                slot->effect = place.AddComponent<engine::fx::ParticleSystem>();
                spawner->slots.emplace_back(slot);
            }
        }
        // Set before Init, together with the places and their glow, so that Init meets a finished
        // spawner.
        spawner->spawnCd = spawnCd;
        spawner->Init();
    }
    // Keeps the order of the spawner's own list, so an index means the same place in every call.
    std::vector<CollectableItemSlot*> slots() const {
        std::vector<CollectableItemSlot*> out;
        for (auto& s : spawner->slots) out.push_back(s.Get());
        return out;
    }
    int filled() const {
        int n = 0;
        for (auto* s : slots()) n += s->IsEmpty() ? 0 : 1;
        return n;
    }
    // Each kind has its own pool, found by the kind's name; the count covers only the items
    // waiting in it, not those on the pitch.
    static std::size_t idle(CollectablePowerUp kind) {
        return ObjectPooler::SceneInstance()->IdleCount(ResourcesPooler::getPowerUpName(kind));
    }
};

TEST_F(SpawnerTest, TheFirstPowerUpComesSpawnCdAfterTheStartIntoItsPlace) {
    makeSpawner(3, 1.0f);
    spawner->StartSpawning();
    // 49 steps are 0.98 s and two more make 1.02 s, so the checks stand on either side of the 1 s
    // mark without depending on rounding at that exact step.
    Steps(49);
    EXPECT_EQ(filled(), 0) << "not at once";
    Steps(2);
    ASSERT_EQ(filled(), 1);
    for (auto* s : slots()) {
        if (s->IsEmpty()) {
            EXPECT_FALSE(s->effect->IsPlaying());
            continue;
        }
        CollectablePowerUpObject* p = s->PowerUp();
        EXPECT_TRUE(s->effect->IsPlaying()) << "the place glows while it holds one";
        EXPECT_TRUE(p->Object().ActiveInHierarchy());
        EXPECT_EQ(p->Object().Parent(), &s->Object());
        EXPECT_EQ(p->GetTransform().Position(), s->GetTransform().Position());
        EXPECT_EQ(p->Tag(), ResourcesPooler::getPowerUpName(p->Type())) << "from the pool of its kind";
        EXPECT_TRUE(p->IsSpinning());
    }
}

TEST_F(SpawnerTest, FullPlacesWaitForACollectAndAFreedPlaceIsFilledAgain) {
    makeSpawner(3, 1.0f);
    spawner->StartSpawning();
    // Attempts at 1, 2 and 3 s. Three places are full after three attempts only if each attempt
    // picks among the free ones.
    Advance(3.05f);
    ASSERT_EQ(filled(), 3);
    std::vector<CollectablePowerUpObject*> held;
    for (auto* s : slots()) held.push_back(s->PowerUp());
    Advance(2.0f);
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(slots()[i]->PowerUp(), held[i]) << "never two";

    CollectableItemSlot* freed = slots()[1];
    CollectablePowerUpObject* taken = freed->PowerUp();
    // Read while the item is still on the pitch, so its return shows as exactly one more.
    const std::size_t idleBefore = idle(taken->Type());
    taken->OnCollect();
    EXPECT_TRUE(freed->IsEmpty());
    EXPECT_FALSE(freed->effect->IsPlaying());
    EXPECT_FALSE(taken->Object().ActiveSelf());
    EXPECT_EQ(idle(taken->Type()), idleBefore + 1) << "back in its pool";
    // Time for one more attempt. With a single free place the random choice has nowhere else to
    // go, so the result is certain.
    Advance(1.0f);
    EXPECT_FALSE(freed->IsEmpty()) << "the only free place is filled at the next attempt";
}

TEST_F(SpawnerTest, KindsAndPlacesAreDrawnEvenly) {
    // With 2000 attempts each of the 5 kinds is expected 400 times, give or take 80, and each of
    // the 10 places 200 times, give or take 60. Both margins are about four and a half standard
    // deviations, wide enough for chance but not for a kind or place that is clearly favoured.
    makeSpawner(-1, 0.02f);  // one attempt per fixed step
    const int places = static_cast<int>(spawner->slots.size());
    ASSERT_EQ(places, 10);
    spawner->StartSpawning();
    std::map<CollectablePowerUp, int> kinds;
    std::map<CollectableItemSlot*, int> chosen;
    constexpr int kAttempts = 2000;
    for (int i = 0; i < kAttempts; ++i) {
        Steps(1);
        for (auto* s : slots()) {
            if (s->IsEmpty()) continue;
            ++kinds[s->PowerUp()->Type()];
            ++chosen[s];
            // Without this the same power-up would be counted again at every step, and the places
            // would soon be full.
            s->PowerUp()->OnCollect();  // every place free again for the next attempt
        }
    }
    ASSERT_EQ(kinds.size(), 5u);
    for (auto [kind, n] : kinds) EXPECT_NEAR(n, kAttempts / 5, kAttempts / 5 * 0.2) << static_cast<int>(kind);
    ASSERT_EQ(chosen.size(), 10u);
    for (auto [slot, n] : chosen) EXPECT_NEAR(n, kAttempts / 10, kAttempts / 10 * 0.3);
}

TEST_F(SpawnerTest, StopClearsThePitchOnceAndNoAttemptFollows) {
    makeSpawner(3, 1.0f);
    spawner->StartSpawning();
    Advance(3.05f);
    ASSERT_EQ(filled(), 3);
    std::map<CollectablePowerUp, std::size_t> before;
    // Idle counts are taken while three items are out, and the next loop counts those by kind. If
    // two of a kind are out and 4 are idle, Stop must leave 6; handing them back twice would give
    // 8.
    for (auto kind : game::match::EnumValues<CollectablePowerUp>::values) before[kind] = idle(kind);
    std::map<CollectablePowerUp, std::size_t> out;
    for (auto* s : slots()) ++out[s->PowerUp()->Type()];

    spawner->Stop();
    spawner->Stop();  // a second clear must not hand the same power-ups back twice
    EXPECT_EQ(filled(), 0);
    for (auto* s : slots()) EXPECT_FALSE(s->effect->IsPlaying());
    for (auto kind : game::match::EnumValues<CollectablePowerUp>::values)
        EXPECT_EQ(idle(kind), before[kind] + out[kind]) << static_cast<int>(kind);
    EXPECT_FALSE(spawner->IsSpawning());
    // Long enough for three more attempts, had the timer survived Stop.
    Advance(3.0f);
    EXPECT_EQ(filled(), 0);
}

TEST_F(SpawnerTest, APowerUpSpinsOnceEvery7AndAHalfSecondsWithOneTweenHoweverOftenItIsSpawned) {
    makeSpawner(1, 1.0f);
    spawner->StartSpawning();
    Advance(1.02f);
    CollectablePowerUpObject* p = slots()[0]->PowerUp();
    ASSERT_NE(p, nullptr);
    // The spin turns this model, not the object that carries the component, so tweens are counted
    // on the model.
    SceneObject& model = *p->powerupObject;
    auto& tweens = engine::fx::Tweener::Get();
    EXPECT_EQ(tweens.CountOf(model), 1);
    // Collect and respawn until this very power-up comes back: its spin is replaced, not added to.
    for (int i = 0; i < 40; ++i) {
        if (CollectablePowerUpObject* held = slots()[0]->PowerUp()) held->OnCollect();
        Advance(1.0f);
    }
    EXPECT_EQ(tweens.CountOf(model), 1);

    const glm::quat start = model.GetTransform().LocalRotation();
    // Moves only the tweens on, not the engine, so no spawn attempt can replace the power-up
    // during the measurement. 7.5 / 4 = 1.875 s should turn it by 360 / 4 = 90 degrees.
    tweens.Advance(7.5f / 4.0f);
    float turned = glm::degrees(glm::angle(glm::inverse(start) * model.GetTransform().LocalRotation()));
    // The angle of a quaternion can come out as the long way round, so 270 is folded to 90. That
    // drops the direction: a turn either way passes.
    turned = std::min(turned, 360.0f - turned);  // a loop may have started again meanwhile
    EXPECT_NEAR(turned, 90.0f, 2.0f) << "a quarter turn in a quarter of 7.5 s";
    // The up vector keeps y = 1 only if the turn is about the vertical axis; a tilt would lower
    // it.
    const glm::vec3 up = model.GetTransform().LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "about the up axis";
}

// The five templates, each with its kind and how long its effect lasts.
TEST_F(SpawnerTest, EachPowerUpTemplateCarriesItsKindAndTime) {
    const std::map<CollectablePowerUp, float> times{{CollectablePowerUp::MovementSpeed, 5.0f},
                                                    {CollectablePowerUp::FreezeOpponent, 4.0f},
                                                    {CollectablePowerUp::BigBall, 6.0f},
                                                    {CollectablePowerUp::BouncyBall, 6.0f},
                                                    {CollectablePowerUp::FireBall, 2.0f}};
    for (auto [kind, time] : times) {
        SceneObject* obj = Eng().Instantiate(*ResourcesPooler::Instance().GetPowerUp(kind));
        auto* p = obj->GetComponent<CollectablePowerUpObject>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Type(), kind);
        // The kind is readable from the component and from its data, and the two have to agree.
        EXPECT_EQ(p->getData().Type, kind);
        EXPECT_FLOAT_EQ(p->getData().EffectTime, time);
        EXPECT_TRUE(p->powerupObject.Alive());
        EXPECT_NE(p->powerupObject.Get(), obj) << "only the model spins, not the trigger";
    }
}

TEST_F(SpawnerTest, ATouchEffectPlaysWhereItIsToldAndReturnsToItsPool3sLater) {
    auto* pooler = ObjectPooler::SceneInstance();
    // The test makes this pool itself, with a single item, so the idle count of 1 at the end means
    // that very effect came back.
    pooler->AddNewPool({"BallTouchEffect", ResourcesPooler::Instance().GetEffect("BallTouchEffect"), 1});
    auto* fx =
        pooler->SpawnFromPool<game::match::EffectObject>("BallTouchEffect", {}, {1, 0, 0, 0}, nullptr, true);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->Effect(), nullptr);
    fx->Play({4, 0.5f, -3});
    EXPECT_EQ(fx->GetTransform().Position(), glm::vec3(4, 0.5f, -3));
    EXPECT_TRUE(fx->Effect()->IsPlaying());
    // 2.9 s and then 3.1 s, on either side of the 3 s after which the effect goes back.
    Advance(2.9f);
    EXPECT_TRUE(fx->Object().ActiveSelf());
    Advance(0.2f);
    EXPECT_FALSE(fx->Object().ActiveSelf());
    EXPECT_EQ(pooler->IdleCount("BallTouchEffect"), 1u);
}

TEST_F(SpawnerTest, RandomKindsRepeatWithTheSeedAndCoverEveryValue) {
    // No places and no StartSpawning: the test needs only the spawner's draw, and nothing else
    // takes random numbers between the seed and the last one.
    makeSpawner(0);
    auto draw = [&] {
        Eng().GetRandom().Seed(7);
        std::vector<CollectablePowerUp> v;
        for (int i = 0; i < 60; ++i) v.push_back(spawner->GetRandomEnumValue<CollectablePowerUp>());
        return v;
    };
    const auto first = draw();
    EXPECT_EQ(first, draw());
    // If the five kinds are equally likely, 60 draws miss one of them less than once in 100000
    // runs, and the fixed seed makes the outcome the same each time.
    EXPECT_EQ(std::set<CollectablePowerUp>(first.begin(), first.end()).size(), 5u);
}

}  // namespace
