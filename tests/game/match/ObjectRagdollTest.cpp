#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/formation/PlayerAnimator.h"
#include "game/foundation/GameLayers.h"
#include "game/match/footballer/ObjectRagdoll.h"
#include "game/scenes/FootballerRig.h"
#include "support/TestSupport.h"

using engine::core::SceneObject;
using engine::physics::RigidBody;
using game::match::ObjectRagdoll;
using game::scenes::FootballerLimbs;
using game::scenes::FootballerRigParts;
namespace bones = game::scenes::bones;

namespace {

// A footballer standing on a ground box (top face at y = 0), built from the match rig.
class ObjectRagdollTest : public testing_support::HeadlessTest {
protected:
    SceneObject* root = nullptr;
    FootballerRigParts parts;
    ObjectRagdoll* ragdoll = nullptr;

    void SetUp() override {
        engine::core::Engine::BuildScope scope(Eng());
        auto& ground = Eng().CreateObject("Ground");
        engine::physics::BoxCollider::Settings g;
        g.size = {40, 1, 40};
        ground.AddComponent<engine::physics::BoxCollider>(g);
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        root = &Eng().CreateObject("Footballer");
        parts = game::scenes::BuildFootballerRig(*root);
        root->GetTransform().SetPosition({0, 0.5f, 0});
        ragdoll = parts.ragdoll;
    }

    // What the footballer does when it is knocked out, and when it gets up.
    void turnOnRagdoll(bool active) {
        parts.playerAnimator->TurnOff(!active);
        parts.bodyCollider->SetActive(!active);
        ragdoll->Activate(active);
    }
    SceneObject& limb(const std::string& name) const { return *root->FindChild(name); }
    std::vector<RigidBody*> bodies() const {
        std::vector<RigidBody*> out;
        for (const auto& r : ragdoll->JointRigidbodies()) out.push_back(r.Get());
        return out;
    }
    float lowestLimb() const {
        float lowest = 1e9f;
        for (SceneObject* l : parts.limbs) lowest = std::min(lowest, l->GetTransform().Position().y);
        return lowest;
    }
    // Largest gap between a limb's joint point and the point of its parent it was built at.
    float worstJointGap() const {
        float worst = 0.0f;
        for (const auto& s : FootballerLimbs()) {
            if (s.parent.empty()) continue;
            const glm::vec3 anchor = limb(s.parent).GetTransform().TransformPoint(s.joint);
            worst = std::max(worst, glm::distance(anchor, limb(s.name).GetTransform().Position()));
        }
        return worst;
    }
};

TEST_F(ObjectRagdollTest, CollectsTheJointedLimbsOnceInHierarchyOrder) {
    ragdoll->Activate(false);
    ASSERT_TRUE(ragdoll->IsSet());
    const auto limbs = FootballerLimbs();
    ASSERT_EQ(ragdoll->JointRigidbodies().size(), limbs.size());
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        EXPECT_EQ(bodies()[i]->Object().Name(), limbs[i].name) << "position " << i;
    }
    ragdoll->Activate(false);
    ragdoll->Activate(true);
    EXPECT_EQ(ragdoll->JointRigidbodies().size(), limbs.size()) << "a second collection would add them again";
}

TEST_F(ObjectRagdollTest, OnlyObjectsWithAJointAreCollectedSwitchedOffOnesIncluded) {
    // A prop in the hand with a body but no joint, and an arm switched off before the collection.
    auto& prop = Eng().CreateObject("Prop", &limb(bones::kLowerArmR));
    prop.AddComponent<RigidBody>();
    limb(bones::kUpperArmL).SetActive(false);
    ragdoll->Activate(false);
    const auto all = bodies();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](RigidBody* b) { return b->Object().Name() == "Prop"; }), 0);
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](RigidBody* b) { return b->Object().Name() == bones::kLowerArmL; }),
              1)
        << "limbs below a switched-off object are collected too";
    RigidBody* collider = parts.bodyCollider->GetComponent<RigidBody>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(std::count(all.begin(), all.end(), collider), 0) << "the body collider's body carries no joint";
}

TEST_F(ObjectRagdollTest, LimpUntilItStandsThenAnimatedAgain) {
    const struct {
        bool request;
        bool expectActive;
        bool expectKinematic;
    } rows[] = {
        {false, false, true},  // the footballer's Init: animated limbs
        {false, false, true},  // asked again: nothing changes
        {true, true, false},   // knocked out: limp
        {true, true, false},   // asked again while limp: nothing changes
        {false, false, true},  // getting up: the animation has the limbs again
        {true, true, false},   // knocked out again
        {false, false, true},  // and up again
    };
    for (const auto& r : rows) {
        ragdoll->Activate(r.request);
        Steps(1);
        EXPECT_EQ(ragdoll->IsRagdollActive(), r.expectActive);
        for (RigidBody* b : bodies()) {
            EXPECT_EQ(b->IsKinematic(), r.expectKinematic) << b->Object().Name();
            // Animated limbs stay out of collision; limp ones lie on the ground.
            EXPECT_EQ(b->IsColliding(), !r.expectKinematic) << b->Object().Name();
        }
    }
}

TEST_F(ObjectRagdollTest, SwitchingClearsVelocityAndLeavesGravityOn) {
    ragdoll->Activate(false);
    parts.playerAnimator->Init();
    turnOnRagdoll(true);
    RigidBody& torso = *limb(bones::kTorso).GetComponent<RigidBody>();
    torso.AddImpulse({0, 0, 6});
    Steps(10);
    ASSERT_GT(glm::length(torso.Velocity()), 0.05f) << "a falling torso moves";
    // A template may have left a limb weightless; the switch puts gravity back.
    torso.SetUseGravity(false);
    // A second ragdoll on the same limbs, never activated before.
    auto* second = root->AddComponent<ObjectRagdoll>();
    second->Activate(true);
    for (RigidBody* b : bodies()) {
        EXPECT_EQ(b->Velocity(), glm::vec3(0.0f)) << b->Object().Name();
        EXPECT_TRUE(b->UseGravity()) << b->Object().Name();
    }
}

TEST_F(ObjectRagdollTest, AnimatedLimbsStayUpAndFollowTheirBones) {
    ragdoll->Activate(false);
    parts.playerAnimator->Init();
    parts.playerAnimator->StartAnim(game::formation::PlayerAnim::Running, true);
    Steps(100);
    const float pelvis = limb(bones::kPelvis).GetTransform().Position().y;
    EXPECT_GT(pelvis, 0.85f) << "kinematic limbs do not fall";
    for (RigidBody* b : bodies()) {
        EXPECT_LT(glm::distance(b->Position(), b->Object().GetTransform().Position()), 0.08f)
            << b->Object().Name() << " lags behind its animated bone";
    }
}

TEST_F(ObjectRagdollTest, KnockedOutItFallsAndRestsOnTheGroundInOnePiece) {
    ragdoll->Activate(false);
    parts.playerAnimator->Init();
    Steps(5);
    turnOnRagdoll(true);
    // A shove at the chest, as a tackle would give.
    limb(bones::kTorso).GetComponent<RigidBody>()->AddImpulse({0, 0, 6});
    float worstGap = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        worstGap = std::max(worstGap, worstJointGap());
    }
    EXPECT_LT(limb(bones::kPelvis).GetTransform().Position().y, 0.5f) << "it lies down";
    EXPECT_LT(limb(bones::kHead).GetTransform().Position().y, 0.6f) << "it lies down";
    EXPECT_GT(lowestLimb(), -0.1f) << "nothing falls through the ground";
    // The hardest landing stretches a joint for a step by up to about 0.09 (how much depends on the
    // solver's order of bodies); apart they come by far more.
    EXPECT_LT(worstGap, 0.1f) << "the joints hold the limbs together all the way down";
    for (RigidBody* b : bodies()) {
        EXPECT_LT(glm::length(b->Velocity()), 0.3f) << b->Object().Name() << " is still moving";
    }
    for (const auto& s : FootballerLimbs()) {
        if (s.parent.empty()) continue;
        const float rest = glm::length(s.joint);
        const float now =
            glm::distance(limb(s.name).GetTransform().Position(), limb(s.parent).GetTransform().Position());
        EXPECT_NEAR(now, rest, 0.06f) << s.name << " drifted from " << s.parent;
    }
}

TEST_F(ObjectRagdollTest, AFallenRagdollIsHeldWhereItCameToRestUntilItGetsUp) {
    ragdoll->Activate(false);
    parts.playerAnimator->Init();
    Steps(5);
    turnOnRagdoll(true);
    limb(bones::kTorso).GetComponent<RigidBody>()->AddImpulse({0, 0, 6});
    Steps(5);
    EXPECT_FALSE(ragdoll->IsResting()) << "still falling";
    int steps = 5;
    while (!ragdoll->IsResting() && steps < 200) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(ragdoll->IsResting());
    EXPECT_LE(steps * 0.02f, ObjectRagdoll::kMaxFallSeconds + 0.03f);
    EXPECT_LT(limb(bones::kPelvis).GetTransform().Position().y, 0.5f) << "it rests lying down";
    const glm::vec3 head = limb(bones::kHead).GetTransform().Position();
    Steps(50);
    EXPECT_EQ(limb(bones::kHead).GetTransform().Position(), head) << "held where it lay";
    for (RigidBody* b : bodies()) {
        EXPECT_TRUE(b->IsKinematic()) << b->Object().Name();
        EXPECT_FALSE(b->IsColliding()) << b->Object().Name() << " is out of the simulation";
    }
    EXPECT_TRUE(ragdoll->IsRagdollActive());
    turnOnRagdoll(false);
    EXPECT_FALSE(ragdoll->IsResting());
    turnOnRagdoll(true);
    Steps(1);
    EXPECT_FALSE(ragdoll->IsResting()) << "knocked out again, it falls again";
    for (RigidBody* b : bodies()) EXPECT_FALSE(b->IsKinematic()) << b->Object().Name();
}

TEST_F(ObjectRagdollTest, GettingUpTheAnimatorPosesTheLimpLimbsAgain) {
    ragdoll->Activate(false);
    parts.playerAnimator->Init();
    Steps(5);
    turnOnRagdoll(true);
    Steps(100);
    ASSERT_LT(limb(bones::kPelvis).GetTransform().Position().y, 0.6f);
    turnOnRagdoll(false);
    parts.playerAnimator->StartAnim(game::formation::PlayerAnim::Running, true);
    // It runs off with its limbs animated again.
    float worstDrift = 0.0f;
    for (int i = 0; i < 150; ++i) {
        root->GetTransform().Translate({0.1f, 0, 0});
        Steps(1);
        // How far the solver moved each limb away from its pose in one step. Joint limits and the
        // ground nudge a posed limb a little; velocity kept from step to step would grow without end.
        if (i > 20) {
            for (RigidBody* b : bodies()) {
                worstDrift =
                    std::max(worstDrift, glm::distance(b->Position(), b->Object().GetTransform().Position()));
            }
        }
    }
    EXPECT_LT(worstDrift, 0.1f) << "the limbs gather speed against the animation";
    for (RigidBody* b : bodies()) EXPECT_TRUE(b->IsKinematic()) << b->Object().Name();
    const glm::vec3 pelvis = limb(bones::kPelvis).GetTransform().Position();
    EXPECT_GT(pelvis.y, 0.85f) << "standing again";
    EXPECT_NEAR(pelvis.x, root->GetTransform().Position().x, 0.15f) << "the body keeps up with its root";
    EXPECT_LT(worstJointGap(), 0.02f);
}

TEST_F(ObjectRagdollTest, TheBallMeetsTheBodyColliderNeverTheLimbs) {
    ragdoll->Activate(false);
    EXPECT_EQ(parts.bodyCollider->Tag(), "PlayerCollider");
    EXPECT_EQ(parts.bodyCollider->Layer(), game::foundation::GameLayers::PlayerCollider);
    for (SceneObject* l : parts.limbs) EXPECT_EQ(l->Layer(), game::foundation::GameLayers::PlayerLimb);

    auto dropBall = [&](const char* name) {
        auto& ball = Eng().CreateObject(name);
        ball.SetLayer(game::foundation::GameLayers::Ball);
        engine::physics::SphereCollider::Settings c;
        c.radius = 0.3f;
        ball.AddComponent<engine::physics::SphereCollider>(c);
        ball.AddComponent<RigidBody>();
        ball.GetTransform().SetPosition({0, 4, 0});
        return &ball;
    };
    SceneObject* ball = dropBall("Ball");
    Steps(40);  // 0.8 s: long enough to have fallen to the ground through anything that let it
    EXPECT_GT(ball->GetTransform().Position().y, 2.0f) << "the body collider stops the ball on the head";
    Eng().Destroy(ball);

    parts.bodyCollider->SetActive(false);
    ball = dropBall("Ball2");
    Steps(100);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.3f, 0.05f) << "limbs let the ball through to the ground";
}

}  // namespace
