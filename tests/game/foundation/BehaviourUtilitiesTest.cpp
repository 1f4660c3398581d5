/*
 * Checks small helpers on a headless engine: delayed calls tied to a component, the smoothed frame
 * rate text, and component lookups through the object tree. Delays depend on their owner, so
 * stopping the routine or deactivating the object cancels them. Lookups return whether they
 * succeeded and hand the result back through an out parameter, which the tests reuse to see that
 * old results are overwritten.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GUI_FPS.h"
#include "game/foundation/SceneObjectExtensions.h"
#include "support/TestSupport.h"

using namespace game::foundation;
using engine::core::Component;
using engine::core::SceneObject;

namespace {

// Empty components: one only owns routines, the other is something for the lookups to find.
struct Owner : Component {};
struct Marker : Component {};

class BehaviourUtilitiesTest : public testing_support::HeadlessTest {};

TEST_F(BehaviourUtilitiesTest, DelayRunsOnceInRealTimeAndCanBeStopped) {
    auto* owner = Eng().CreateObject("O").AddComponent<Owner>();
    int ran = 0, stopped = 0, dropped = 0;
    BehaviourExtensions::Delay(
        *owner, [&] { ++ran; }, 1.0f);
    auto handle = BehaviourExtensions::Delay(
        *owner, [&] { ++stopped; }, 1.0f);
    owner->StopRoutine(handle);
    auto* other = Eng().CreateObject("P").AddComponent<Owner>();
    BehaviourExtensions::Delay(
        *other, [&] { ++dropped; }, 0.5f);
    // This delay is the shortest at 0.5 seconds, so it would have run well before the first check
    // if deactivating its owner did not drop it.
    other->Object().SetActive(false);

    Eng().Time().timeScale = 0.0f;  // a delay keeps counting while the game stands still
    // The steps straddle the one second mark, at 0.9 and then 1.1. The three further seconds show
    // that the call does not repeat.
    Advance(0.9f);
    EXPECT_EQ(ran, 0);
    Advance(0.2f);
    EXPECT_EQ(ran, 1);
    Advance(3.0f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(dropped, 0);
}

TEST_F(BehaviourUtilitiesTest, FrameRateLabel) {
    auto* fps = Eng().CreateObject("F").AddComponent<GUI_FPS>();
    EXPECT_EQ(fps->fps, "");
    // One sample moves the average only slightly up from 0, which amounts to a rate far too high
    // to show, hence the dashes.
    fps->Sample(1.0f / 60.0f);
    EXPECT_EQ(fps->fps, "Fps: --") << "the average starts from 0 and needs frames to settle";
    for (int i = 0; i < 400; ++i) fps->Sample(1.0f / 60.0f);
    EXPECT_EQ(fps->fps, "Fps: 60");

    GUI_FPS exact;
    // Setting the average to the sample's own value keeps it steady, so a single call gives the
    // exact rate without settling.
    exact.deltaTime = 1.0f / 200.0f;
    exact.Sample(1.0f / 200.0f);
    EXPECT_EQ(exact.fps, "Fps: 200") << "exactly 200 is shown as a number";
    exact.deltaTime = 1.0f / 58.2f;
    exact.Sample(1.0f / 58.2f);
    EXPECT_EQ(exact.fps, "Fps: 59") << "rounded up";
}

TEST_F(BehaviourUtilitiesTest, LookupsReportWhatTheyFound) {
    SceneObject& root = Eng().CreateObject("Root");
    SceneObject& a = Eng().CreateObject("A", &root);
    SceneObject& b = Eng().CreateObject("B", &a);
    SceneObject& hidden = Eng().CreateObject("Hidden", &root);
    auto* mb = b.AddComponent<Marker>();
    auto* mh = hidden.AddComponent<Marker>();
    hidden.SetActive(false);

    Marker* out = nullptr;
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponent(root, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInParent(b, out));
    EXPECT_EQ(out, mb);
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentInChildren(root, out));
    EXPECT_EQ(out, mb) << "depth first: A's subtree comes before Hidden";

    std::vector<Marker*> all;
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentsInChildren(root, all));
    EXPECT_EQ(all, std::vector<Marker*>{mb}) << "inactive descendants are left out";
    // The list is replaced rather than added to, since mb from the previous call is gone. The
    // starting object is searched even though it is inactive itself.
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentsInChildren(hidden, all));
    EXPECT_EQ(all, std::vector<Marker*>{mh}) << "the object's own component counts";

    SceneObject& empty = Eng().CreateObject("Empty");
    // Finding nothing still returns true here and empties the list, so callers must look at the
    // list. The single random lookup below returns false and resets its pointer to null.
    EXPECT_TRUE(SceneObjectExtensions::TryGetComponentsInChildren(empty, all));
    EXPECT_TRUE(all.empty());
    EXPECT_FALSE(SceneObjectExtensions::TryGetRandomComponentInChildren(empty, out));
    EXPECT_EQ(out, nullptr);
    // Only one active Marker lies under root, so the random choice has a single possible outcome.
    EXPECT_TRUE(SceneObjectExtensions::TryGetRandomComponentInChildren(root, out));
    EXPECT_EQ(out, mb);

    EXPECT_TRUE(SceneObjectExtensions::HasComponent<Marker>(b));
    EXPECT_FALSE(SceneObjectExtensions::HasComponent<Marker>(a));
    EXPECT_TRUE(SceneObjectExtensions::HasComponentInChild<Marker>(a));
    EXPECT_FALSE(SceneObjectExtensions::HasComponentInChild<Marker>(empty));
}

}  // namespace
