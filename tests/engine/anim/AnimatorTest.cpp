#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/FrameDrawing.h"
#include "support/TestSupport.h"

using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::ConditionMode;
using engine::anim::Transition;
using engine::core::Euler;
using engine::core::SceneObject;

namespace {

constexpr float kFade = 0.2f;  // ten fixed steps

// A figure with one arm. Every clip holds one still pose, so the arm's angle tells which states
// are mixed and by how much: Idle 0 degrees, Raise 90, Wave (a one-shot) -60.
class AnimatorTest : public testing_support::HeadlessTest {
protected:
    SceneObject* figure = nullptr;
    SceneObject* arm = nullptr;
    Animator* animator = nullptr;
    const glm::quat bind = Euler(0, 30, 0);

    void SetUp() override {
        figure = &Eng().CreateObject("Figure");
        SceneObject& body = Eng().CreateObject("Body", figure);
        arm = &Eng().CreateObject("Arm", &body);
        arm->GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
        arm->GetTransform().SetLocalRotation(bind);
        animator = figure->AddComponent<Animator>();
        animator->SetController(makeController());
    }

    static std::shared_ptr<AnimatorController> makeController() {
        auto still = [](const char* name, float z, bool loop) {
            auto c = std::make_shared<AnimationClip>(name, 0.5f, loop);
            c->Rotate("Arm", {{0.0f, {0, 0, z}}});
            return c;
        };
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddBool("Raise").AddTrigger("Wave");
        ctl->AddState("Idle", still("Idle", 0, true));
        ctl->AddState("Raise", still("Raise", 90, true));
        ctl->AddState("Wave", still("Wave", -60, false));
        ctl->AddTransition("Idle", "Raise", {{"Raise"}}, kFade);
        ctl->AddTransition("Raise", "Idle", {{"Raise", ConditionMode::IfNot}}, kFade);
        ctl->AddTransition(Transition::kAnyState, "Wave", {{"Wave"}}, 0.0f);
        ctl->AddTransition("Wave", "Idle", {}, 0.0f, 1.0f);
        return ctl;
    }

    // The arm's angle about z relative to its bind pose, degrees.
    float armAngle() const {
        const glm::quat rel = glm::inverse(bind) * arm->GetTransform().LocalRotation();
        return glm::degrees(2.0f * std::atan2(rel.z, rel.w));
    }
};

TEST_F(AnimatorTest, DefaultStatePosesTheRigFromItsBindPose) {
    arm->GetTransform().SetLocalRotation(bind);
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(armAngle(), 0.0f, 1e-3f);
    EXPECT_EQ(arm->GetTransform().LocalPosition(), glm::vec3(0.5f, 1.0f, 0.0f))
        << "no position track: bind kept";
    EXPECT_TRUE(animator->GetRig().Missing().empty());
}

TEST_F(AnimatorTest, BoolSwitchesStateAndBlendsOverTheFadeTime) {
    Steps(3);
    animator->SetBool("Raise", true);
    EXPECT_TRUE(animator->GetBool("Raise"));
    // The fade takes ten 0.02 s steps; the arm travels linearly between the two poses.
    const struct {
        int steps;
        float angle;
        bool fading;
    } rows[] = {
        {1, 9.0f, true},    // first step of the fade
        {4, 45.0f, true},   // halfway
        {4, 81.0f, true},   // nine tenths
        {1, 90.0f, false},  // done
        {5, 90.0f, false},  // and it stays
    };
    for (const auto& r : rows) {
        Steps(r.steps);
        EXPECT_EQ(animator->CurrentStateName(), "Raise");
        EXPECT_NEAR(armAngle(), r.angle, 0.05f) << "after " << animator->CurrentStateTime() << " s in Raise";
        EXPECT_EQ(animator->IsInTransition(), r.fading);
    }
    animator->SetBool("Raise", false);
    Steps(5);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(armAngle(), 45.0f, 0.05f);
    Steps(5);
    EXPECT_NEAR(armAngle(), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoAStateWithoutATransitionPlayJumps) {
    Steps(3);
    EXPECT_EQ(animator->TransitionWeight(), 1.0f) << "no fade running";
    // Idle has no transition to Wave but by its trigger; a cross-fade needs none.
    animator->CrossFade("Wave", 0.1f);  // five steps
    const struct {
        int steps;
        float angle;
        float weight;
    } rows[] = {
        {1, -12.0f, 0.2f},
        {2, -36.0f, 0.6f},
        {2, -60.0f, 1.0f},
    };
    for (const auto& r : rows) {
        Steps(r.steps);
        EXPECT_EQ(animator->CurrentStateName(), "Wave");
        EXPECT_NEAR(armAngle(), r.angle, 0.05f);
        EXPECT_NEAR(animator->TransitionWeight(), r.weight, 1e-3f);
    }
    animator->SetBool("Raise", true);  // else Raise fades back to Idle at once
    animator->Play("Raise");
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(), "Raise");
    EXPECT_NEAR(armAngle(), 90.0f, 0.05f) << "no fade";
    EXPECT_FALSE(animator->IsInTransition());
    animator->CrossFade("NoSuchState", 0.1f);
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(), "Raise") << "an unknown state changes nothing";
}

TEST_F(AnimatorTest, AnInterruptedFadeStartsFromThePoseOnScreen) {
    Steps(1);
    animator->SetBool("Raise", true);
    Steps(5);  // halfway up: 45 degrees
    animator->SetBool("Raise", false);
    Steps(5);  // halfway from 45 back down to 0
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(armAngle(), 22.5f, 0.05f);
    Steps(5);
    EXPECT_NEAR(armAngle(), 0.0f, 0.05f);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesTheBonesAlone) {
    Steps(2);
    animator->SetEnabled(false);
    const glm::quat dropped = Euler(40, 0, 10);
    arm->GetTransform().SetLocalRotation(dropped);
    arm->GetTransform().SetLocalPosition({2, 0, 0});
    animator->SetBool("Raise", true);
    Steps(20);
    EXPECT_EQ(arm->GetTransform().LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_LT(engine::core::AngleBetween(arm->GetTransform().LocalRotation(), dropped), 1e-3f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "no time passes while it is off";

    // Switched on again it fades from where the bones were left into the animation.
    animator->reenableBlend = 0.1f;
    animator->SetEnabled(true);
    Steps(1);
    const glm::vec3 p = arm->GetTransform().LocalPosition();
    EXPECT_GT(p.x, 0.5f);
    EXPECT_LT(p.x, 2.0f);
    Steps(15);
    EXPECT_EQ(animator->CurrentStateName(), "Raise") << "parameters set while off still count";
    EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(armAngle(), 90.0f, 0.05f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsUsedUp) {
    Steps(1);
    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->IsTriggerSet("Wave"));
    Steps(1);
    EXPECT_EQ(animator->CurrentStateName(), "Wave");
    EXPECT_NEAR(armAngle(), -60.0f, 0.05f);
    EXPECT_FALSE(animator->IsTriggerSet("Wave"));
    // The one-shot plays out (0.5 s) and returns to Idle, and nothing sends it back to Wave.
    int wavesEntered = 0;
    std::string last = animator->CurrentStateName();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        if (animator->CurrentStateName() == "Wave" && last != "Wave") ++wavesEntered;
        last = animator->CurrentStateName();
    }
    EXPECT_EQ(wavesEntered, 0);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(armAngle(), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    Steps(1);
    animator->SetTrigger("Wave");
    animator->ResetTrigger("Wave");
    Steps(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Once a check has found nothing to fire, the next ones are skipped until something a transition
// reads changes. Each row settles in Idle first, then changes one such thing.
TEST_F(AnimatorTest, ASettledAnimatorWakesForEveryChangeItsTransitionsRead) {
    // Idle and Raise, and an any-state transition into Raise past the middle of Idle's loop: Idle
    // has no timed transition of its own.
    auto timed = std::make_shared<AnimatorController>();
    timed->AddBool("Unused");
    timed->AddState("Idle", std::make_shared<AnimationClip>("Idle", 0.5f, true));
    timed->AddState("Raise", std::make_shared<AnimationClip>("Raise", 0.5f, true));
    Transition midway;
    midway.to = "Raise";
    midway.duration = 0.0f;
    midway.exitTime = 0.5f;
    timed->AddTransition(midway);

    const struct {
        const char* what;
        std::function<void()> change;
        int steps;
        const char* state;
    } rows[] = {
        {"a bool turned on", [&] { animator->SetBool("Raise", true); }, 1, "Raise"},
        {"a trigger set", [&] { animator->SetTrigger("Wave"); }, 1, "Wave"},
        {"a bool set to what it was", [&] { animator->SetBool("Raise", false); }, 3, "Idle"},
        // Raise is off: Raise's own transition takes it straight back.
        {"a jump into a state that leaves at once", [&] { animator->Play("Raise"); }, 1, "Idle"},
        {"a jump into a state that leaves on time", [&] { animator->Play("Wave"); }, 30, "Idle"},
        {"a new controller with an any-state exit time", [&] { animator->SetController(timed); }, 20,
         "Raise"},
    };
    for (const auto& r : rows) {
        animator->SetController(makeController());
        Steps(5);
        ASSERT_EQ(animator->CurrentStateName(), "Idle") << r.what;
        r.change();
        Steps(r.steps);
        EXPECT_EQ(animator->CurrentStateName(), r.state) << r.what;
    }
}

TEST_F(AnimatorTest, UnknownParameterChangesNothingAndWarnsOnce) {
    Steps(1);
    animator->SetBool("", true);
    animator->SetBool("", true);
    animator->SetTrigger("Jump");
    EXPECT_FALSE(animator->GetBool(""));
    EXPECT_FALSE(animator->HasParameter(""));
    Steps(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning,
                             "Animator on 'Figure': parameter '' does not exist"),
              1);
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning,
                             "Animator on 'Figure': parameter 'Jump' does not exist"),
              1);
}

TEST_F(AnimatorTest, PositionPhaseGivesFiguresDifferentPhasesDeterministically) {
    auto swinging = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, true);
    clip->Swing("Arm", {0, 0, 0}, {0, 0, 45});
    swinging->AddState("Swing", clip);
    auto angleAt = [&](glm::vec3 where) {
        SceneObject& root = Eng().CreateObject("Other");
        root.GetTransform().SetPosition(where);
        SceneObject& a = Eng().CreateObject("Arm", &root);
        auto* anim = root.AddComponent<Animator>();
        anim->cycleOffsetFromPosition = true;
        anim->SetController(swinging);
        anim->Step(0.0f);
        return glm::degrees(
            2.0f * std::atan2(a.GetTransform().LocalRotation().z, a.GetTransform().LocalRotation().w));
    };
    const float a = angleAt({1, 0, 2});
    EXPECT_NEAR(angleAt({1, 0, 2}), a, 1e-5f);
    EXPECT_GT(std::abs(angleAt({-4, 0, 7}) - a), 0.5f);
}

}  // namespace

namespace {

// Headless, the bones wait for their pose until it is needed, and then get what a drawn run
// would have shown: at every hand-over to someone else, and after cross-fades started from the
// pose on screen.
TEST_F(AnimatorTest, UndrawnBonesArePosedOnlyWhenNeededAndEndAsADrawnRunLeavesThem) {
    auto run = [this](bool drawn) {
        Eng().Service<engine::render::FrameDrawing>().drawn = drawn;
        animator->SetEnabled(true);
        animator->SetBool("Raise", false);
        animator->Play("Idle");
        arm->GetTransform().SetLocalRotation(bind);
        std::vector<float> handovers;
        bool waited = false;
        Steps(3);
        animator->SetBool("Raise", true);
        Steps(4);                      // mid-fade
        animator->SetTrigger("Wave");  // interrupts the fade from the pose on screen
        Steps(2);
        animator->CrossFade("Raise", kFade);
        Steps(3);
        waited = waited || !animator->IsPosed();
        animator->SetEnabled(false);  // a ragdoll takes the bones
        handovers.push_back(armAngle());
        arm->GetTransform().SetLocalRotation(bind * engine::core::Euler(0, 0, 40));
        animator->SetEnabled(true);  // and gives them back: a fade from where they were left
        Steps(4);
        waited = waited || !animator->IsPosed();
        animator->Play("Wave");
        Steps(1);
        animator->SetEnabled(false);
        handovers.push_back(armAngle());
        return std::make_pair(handovers, waited);
    };
    const auto [drawnAngles, drawnWaited] = run(true);
    const auto [undrawnAngles, undrawnWaited] = run(false);
    EXPECT_FALSE(drawnWaited) << "a drawn run poses the bones every frame";
    EXPECT_TRUE(undrawnWaited) << "an undrawn run leaves the bones until they are needed";
    ASSERT_EQ(drawnAngles.size(), undrawnAngles.size());
    for (std::size_t i = 0; i < drawnAngles.size(); ++i)
        EXPECT_NEAR(undrawnAngles[i], drawnAngles[i], 1e-4f) << "hand-over " << i;
}

TEST_F(AnimatorTest, UndrawnStepsLeaveTheBonesUntouched) {
    Eng().Service<engine::render::FrameDrawing>().drawn = false;
    animator->SetBool("Raise", true);
    animator->Play("Raise");
    Steps(5);
    EXPECT_NEAR(armAngle(), 0.0f, 1e-3f) << "nobody looks: no pose written";
    EXPECT_FALSE(animator->IsPosed());
    Eng().Service<engine::render::FrameDrawing>().drawn = true;
    Steps(1);
    EXPECT_NEAR(armAngle(), 90.0f, 1e-3f) << "drawn again: posed at once";
}

}  // namespace
