/*
 * Checks the thin layer that turns a PlayerAnim value into the Animator parameter of the same
 * name. Init links it to the Animator on its own object, and until then requests are dropped.
 * After that StartAnim writes a bool and records the value, SetTrigger fires a trigger without
 * recording it, and TurnOff passes its argument on as the Animator's enabled state. The fixture
 * builds a real controller and clip, so effects are read from the Animator and from a posed child
 * object.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/formation/PlayerAnimator.h"
#include "support/TestSupport.h"

using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using game::formation::PlayerAnim;
using game::formation::PlayerAnimator;

namespace {

// An animator whose parameters include one with the empty name, so every name PlayerAnimator can
// address is visible through GetBool.
class PlayerAnimatorTest : public testing_support::HeadlessTest {
protected:
    Animator* animator = nullptr;
    PlayerAnimator* player = nullptr;

    // Init is left to the tests, because one of them needs the component before it is linked. The
    // clip holds the child "Arm" away from its neutral rotation, which lets a test see whether
    // posing takes place.
    void SetUp() override {
        auto& obj = Eng().CreateObject("Footballer");
        Eng().CreateObject("Arm", &obj);
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddBool("Idle").AddBool("Running").AddBool("Happy").AddBool("Sad").AddBool("");
        auto clip = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        clip->Rotate("Arm", {{0.0f, {0, 0, 10}}});
        ctl->AddState("Idle", clip);
        animator = obj.AddComponent<Animator>();
        animator->SetController(ctl);
        player = obj.AddComponent<PlayerAnimator>();
    }
};

struct NameCase {
    PlayerAnim anim;
    const char* parameter;
};

TEST_F(PlayerAnimatorTest, EachValueSetsTheBoolOfItsName) {
    player->Init();
    // Values outside the enumeration, here 4 and -1, end up at the empty name instead of at one of
    // the real animations.
    const NameCase rows[] = {
        {PlayerAnim::Idle, "Idle"},        {PlayerAnim::Running, "Running"}, {PlayerAnim::Happy, "Happy"},
        {PlayerAnim::Sad, "Sad"},          {static_cast<PlayerAnim>(4), ""},  // just past the enumeration
        {static_cast<PlayerAnim>(-1), ""},                                    // below it
    };
    for (const NameCase& r : rows) {
        player->StartAnim(r.anim, true);
        EXPECT_TRUE(animator->GetBool(r.parameter)) << "parameter '" << r.parameter << "'";
        EXPECT_EQ(player->state, r.anim);
        // Switching each bool off again keeps the rows independent, which matters for the last two
        // as they share the empty name.
        player->StartAnim(r.anim, false);
        EXPECT_FALSE(animator->GetBool(r.parameter)) << "parameter '" << r.parameter << "'";
        EXPECT_EQ(player->state, r.anim) << "stopping an animation also records it";
    }
}

// Starting one animation does not stop another: Running stays set after Happy starts. Callers that
// want only one active have to switch the old one off themselves.
TEST_F(PlayerAnimatorTest, StartAnimOnlyTouchesItsOwnParameter) {
    player->Init();
    player->StartAnim(PlayerAnim::Running, true);
    player->StartAnim(PlayerAnim::Happy, true);
    EXPECT_TRUE(animator->GetBool("Running"));
    EXPECT_TRUE(animator->GetBool("Happy"));
    EXPECT_FALSE(animator->GetBool("Sad"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool(""));
}

// The Animator sits on the same object, yet nothing reaches it before Init, and the recorded state
// stays at Idle too.
TEST_F(PlayerAnimatorTest, UninitialisedIgnoresRequests) {
    player->StartAnim(PlayerAnim::Running, true);
    player->TurnOff(false);
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_EQ(player->state, PlayerAnim::Idle);
    EXPECT_TRUE(animator->Enabled());
}

// SetUp has already put an Animator elsewhere in the scene, so a search beyond the object itself
// would find that one and fail here.
TEST_F(PlayerAnimatorTest, InitFindsOnlyTheAnimatorOnItsOwnObject) {
    auto& other = Eng().CreateObject("Menu figure");
    auto* lone = other.AddComponent<PlayerAnimator>();
    lone->Init();
    EXPECT_FALSE(lone->animator);
    player->Init();
    EXPECT_EQ(player->animator.Get(), animator);
}

TEST_F(PlayerAnimatorTest, TurnOffSwitchesTheAnimatorAndSoItsPosing) {
    player->Init();
    auto& arm = *Eng().FindObject("Arm");
    Steps(1);
    EXPECT_NE(arm.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "the clip poses the arm";
    player->TurnOff(false);
    EXPECT_FALSE(animator->Enabled());
    // The arm is put back to neutral by hand, so that any posing in the next five frames would
    // show.
    arm.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    Steps(5);
    EXPECT_EQ(arm.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0))
        << "a switched-off animator poses nothing";
    player->TurnOff(true);
    EXPECT_TRUE(animator->Enabled());
    Steps(30);
    EXPECT_NE(arm.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

// Needs its own object and controller, because the one from SetUp declares Happy as a bool and not
// as a trigger.
TEST_F(PlayerAnimatorTest, SetTriggerFiresTheTriggerOfTheSameName) {
    auto& obj = Eng().CreateObject("Cheerer");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddTrigger("Happy");
    ctl->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    auto* a = obj.AddComponent<Animator>();
    a->SetController(ctl);
    auto* p = obj.AddComponent<PlayerAnimator>();
    p->Init();
    p->SetTrigger(PlayerAnim::Happy);
    EXPECT_TRUE(a->IsTriggerSet("Happy"));
    EXPECT_EQ(p->state, PlayerAnim::Idle) << "a trigger does not change the recorded animation";
}

}  // namespace
