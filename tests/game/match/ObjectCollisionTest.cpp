/*
 * Checks how ObjectCollision turns contact starts and ends into a list of entries plus a callback,
 * how ObjectCollider filters contacts by tag, and how a ball's knock-out permission is spent.
 * Contacts are made by hand and passed straight to the handlers, so no test has to step the engine
 * and each effect shows on the next line. Init has to come first, since it sets the accepted
 * layers and the callback. An accepted start runs the callback before its entry is listed; an end
 * goes through the same layer check and then removes entries.
 */
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "game/foundation/GameLayers.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/ObjectCollision.h"
#include "support/TestSupport.h"

using engine::core::Collision;
using engine::core::SceneObject;
using engine::physics::Layers;
using game::match::ObjectCollision;

namespace {

// Drives the relay with the contact notifications the physics step would send.
class ObjectCollisionTest : public testing_support::HeadlessTest {
protected:
    ObjectCollision* relay = nullptr;
    std::vector<bool> told;
    // Gets one pointer for each callback, so its size counts accepted starts.
    std::vector<SceneObject*> toldObjects;

    void SetUp() override {
        relay = Eng().CreateObject("Ball").AddComponent<ObjectCollision>();
        relay->Init({"PlayerCollider", "GoalCollider"},
                    std::function<void(SceneObject*)>([this](SceneObject* o) {
                        toldObjects.push_back(o);
                        // Asks the relay from inside the callback, the one moment that shows
                        // whether the entry was listed before or after the listener was told.
                        seenDuringCallback = relay->IsInCollisionWith(o->Layer());
                    }));
    }
    SceneObject& objOn(int layer, const std::string& name = "Other") {
        SceneObject& o = Eng().CreateObject(name);
        o.SetLayer(layer);
        return o;
    }
    static Collision with(SceneObject& o) {
        Collision c;
        c.other = &o;
        return c;
    }
    // Starts as true so that finding it false proves both that the callback ran and that it saw no
    // entry yet.
    bool seenDuringCallback = true;
};

TEST_F(ObjectCollisionTest, OnlyListedLayersCountAndCallbacksRunBeforeTheEntryIsAdded) {
    SceneObject& player = objOn(game::foundation::GameLayers::PlayerCollider);
    SceneObject& wall = objOn(Layers::Default);
    relay->OnCollisionEnter(with(wall));
    EXPECT_TRUE(toldObjects.empty());
    EXPECT_TRUE(relay->objectsInCollision.empty());

    relay->OnTriggerEnter(with(player));  // trigger and solid contacts are treated alike
    ASSERT_EQ(toldObjects, std::vector<SceneObject*>{&player});
    EXPECT_FALSE(seenDuringCallback);
    EXPECT_TRUE(relay->IsInCollisionWith(game::foundation::GameLayers::PlayerCollider));
    EXPECT_FALSE(relay->IsInCollisionWith(game::foundation::GameLayers::GoalCollider));
    // LayerMask holds the plain layer number here, not a shifted bit, and Index holds the object's
    // instance id, not a position in the list.
    EXPECT_EQ(relay->objectsInCollision[0].LayerMask, game::foundation::GameLayers::PlayerCollider);
    EXPECT_EQ(relay->objectsInCollision[0].Index, player.InstanceId());

    relay->OnCollisionExit(with(player));
    EXPECT_TRUE(relay->objectsInCollision.empty());
    EXPECT_EQ(toldObjects.size(), 1u) << "ends tell the object callback nothing";
}

// Entries are removed by object, not by layer or by count: three starts give player, player,
// other, and one end of player leaves only other, although both objects share a layer.
TEST_F(ObjectCollisionTest, TwoStartsOfOneObjectGiveTwoEntriesAndItsFirstEndRemovesBoth) {
    SceneObject& player = objOn(game::foundation::GameLayers::PlayerCollider);
    SceneObject& other = objOn(game::foundation::GameLayers::PlayerCollider, "Second");
    relay->OnCollisionEnter(with(player));
    relay->OnCollisionEnter(with(player));
    relay->OnCollisionEnter(with(other));
    EXPECT_EQ(relay->objectsInCollision.size(), 3u);
    relay->OnCollisionExit(with(player));
    ASSERT_EQ(relay->objectsInCollision.size(), 1u);
    EXPECT_EQ(relay->objectsInCollision[0].Object.Get(), &other);
}

TEST_F(ObjectCollisionTest, EndsAreMatchedByTheLayerAtTheirTimeAndIgnoredWhileOff) {
    SceneObject& player = objOn(game::foundation::GameLayers::PlayerCollider);
    relay->OnCollisionEnter(with(player));
    // The layer is read when the notification arrives, so an object that changes layer in
    // mid-contact leaves its entry behind until an end comes in on an accepted layer.
    player.SetLayer(Layers::Default);
    relay->OnCollisionExit(with(player));
    EXPECT_EQ(relay->objectsInCollision.size(), 1u) << "the new layer is not accepted: the entry stays";

    player.SetLayer(game::foundation::GameLayers::PlayerCollider);
    relay->TurnOn(false);
    relay->OnCollisionExit(with(player));
    relay->OnCollisionEnter(with(player));
    EXPECT_EQ(relay->objectsInCollision.size(), 1u) << "off: starts and ends are both ignored";
    relay->TurnOn(true);
    relay->OnCollisionExit(with(player));
    EXPECT_TRUE(relay->objectsInCollision.empty());
    EXPECT_FALSE(relay->IsInCollisionWith(game::foundation::GameLayers::PlayerCollider));
}

TEST_F(ObjectCollisionTest, BoolCallbackHearsEveryAcceptedStartAndEnd) {
    auto* r = Eng().CreateObject("Footballer").AddComponent<ObjectCollision>();
    std::vector<bool> heard;
    r->OnCollisionEnter(with(objOn(game::foundation::GameLayers::Ball)));
    EXPECT_TRUE(r->objectsInCollision.empty()) << "ignores everything before Init";
    // The callback type is spelled out because a pointer converts to bool: a bare lambda taking
    // bool would fit the SceneObject* callback as well.
    r->Init({"Ball", "NoSuchLayer"}, std::function<void(bool)>([&](bool b) { heard.push_back(b); }));
    EXPECT_EQ(r->LayerMaskBits(), (1u << game::foundation::GameLayers::Ball) | (1u << 31))
        << "an unknown name sets bit 31";
    SceneObject& a = objOn(game::foundation::GameLayers::Ball);
    SceneObject& b = objOn(game::foundation::GameLayers::Ball);
    r->OnCollisionEnter(with(a));
    r->OnCollisionEnter(with(b));
    // The listener hears false although b still touches, so false means that one contact ended,
    // not that none is left; the list tells the latter.
    r->OnCollisionExit(with(a));  // b goes on touching
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
    r->OnCollisionExit(
        with(objOn(game::foundation::GameLayers::Ball)));  // an end without a start removes nothing
    EXPECT_EQ(r->objectsInCollision.size(), 1u);
}

TEST_F(ObjectCollisionTest, TagRelayReportsOnlyListedTags) {
    auto* c = Eng().CreateObject("Sensor").AddComponent<game::match::ObjectCollider>();
    // The tags are set directly on the component before any contact arrives; the ball goes in
    // first to show that a tag outside the list adds nothing.
    c->_detectTags = {"CollectablePowerUp"};
    std::vector<SceneObject*> seen;
    c->Init([&](SceneObject* o) { seen.push_back(o); });
    SceneObject& powerUp = Eng().CreateObject("P");
    powerUp.SetTag("CollectablePowerUp");
    SceneObject& ball = Eng().CreateObject("B");
    ball.SetTag("Ball");
    c->OnTriggerEnter(with(ball));
    c->OnTriggerEnter(with(powerUp));
    EXPECT_EQ(seen, std::vector<SceneObject*>{&powerUp});
}

// Opens the flag to the test, so a ball can be armed without playing a fire kick.
struct ArmedBall : game::match::BallObject {
    void Arm() { _canKnockOutPlayer = true; }
};

// Asking is not a plain read: after Arm the first call returns true and clears the flag, so the
// second returns false. Callers should ask only when they mean to use the answer.
TEST(BallKnockOut, ThePermissionIsUsedUpByTheFirstAsker) {
    ArmedBall ball;
    EXPECT_FALSE(ball.CanKnockOut()) << "disarmed when made";
    EXPECT_FALSE(ball.CanKnockOut());
    ball.Arm();
    EXPECT_TRUE(ball.CanKnockOut());
    EXPECT_FALSE(ball.CanKnockOut()) << "the second footballer gets nothing";
}

}  // namespace
