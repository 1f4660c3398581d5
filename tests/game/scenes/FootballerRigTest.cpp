/*
 * Builds a footballer figure in a headless engine and checks its skeleton, physics parts and
 * animation by measuring bone positions. The fixture's build() fills root, parts and scale, which
 * the helpers below it read, so it has to run before any of them. Animation tests then follow one
 * pattern: build, run a few steps, set the four mood parameters, run more steps so the state
 * change is over, and measure over one or more cycles. The physics tests make their own figures
 * instead, since they need two at once or other settings.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/formation/PlayerAnimator.h"
#include "game/scenes/FootballerRig.h"
#include "support/TestSupport.h"

using engine::core::SceneObject;
using game::scenes::BuildFootballerRig;
using game::scenes::FootballerLimbs;
using game::scenes::FootballerRigParts;
using game::scenes::FootballerRigSettings;
using game::scenes::LevelScale;
namespace bones = game::scenes::bones;

namespace {

// One footballer standing on its place, 0.5 above the pitch (y = 0), as the formation puts it.
class FootballerRigTest : public testing_support::HeadlessTest {
protected:
    // Set by build() and null before it; bone() dereferences it unchecked. A second build()
    // overwrites it, so a test that builds repeatedly destroys the old figure itself.
    SceneObject* root = nullptr;
    FootballerRigParts parts;
    // The size passed to the last build(). The measuring helpers multiply by it, so tests can give
    // offsets for a figure of size 1 at any level.
    float scale = 1.0f;

    // The root is moved only after the rig hangs under it, so the limbs have to follow their
    // parent. The place is off centre in x and z, which means a limb left at the world origin
    // would show up in the measurements.
    void build(float s = 1.0f, bool physics = false) {
        scale = s;
        engine::core::Engine::BuildScope scope(Eng());
        root = &Eng().CreateObject("Footballer");
        FootballerRigSettings settings;
        settings.scale = s;
        settings.limbPhysics = physics;
        parts = BuildFootballerRig(*root, settings);
        root->GetTransform().SetPosition({3.05f, 0.5f, -8.25f});
    }
    // The name has to exist under root, because the result of the search is dereferenced at once.
    SceneObject& bone(const char* name) const { return *root->FindChild(name); }
    // Turns an offset in a bone's own frame into a world position. The offset is scaled here,
    // before the transform: at scale 1.2, a point 0.45 below the knee is looked up 0.54 below it.
    glm::vec3 at(const char* name, glm::vec3 local) const {
        return bone(name).GetTransform().TransformPoint(local * scale);
    }
    // Lowest point of a shin: its bottom cap's centre less the radius.
    float soleHeight(const char* shin) const { return at(shin, {0, -0.45f + 0.085f, 0}).y - 0.085f * scale; }
    glm::vec3 hand(const char* lowerArm) const { return at(lowerArm, {0, -0.34f, 0}); }
    // Writes all four parameters each time, so nothing set earlier in a test lingers, as when
    // Happy gives way to Sad.
    void set(bool idle, bool running, bool happy, bool sad) {
        auto* a = parts.animator;
        a->SetBool("Idle", idle);
        a->SetBool("Running", running);
        a->SetBool("Happy", happy);
        a->SetBool("Sad", sad);
    }
};

// Walks the limb table and the built figure side by side: entry i of one must be entry i of the
// other, so code may use a table index to reach a limb. The parent check compares names.
TEST_F(FootballerRigTest, SkeletonHasElevenLimbsEachUnderItsParent) {
    build();
    const auto limbs = FootballerLimbs();
    ASSERT_EQ(limbs.size(), 11u);
    ASSERT_EQ(parts.limbs.size(), limbs.size());
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        SceneObject* limb = root->FindChild(limbs[i].name);
        ASSERT_NE(limb, nullptr) << limbs[i].name;
        EXPECT_EQ(limb, parts.limbs[i]);
        // An empty parent in the table marks a limb that hangs directly from the rig node.
        const std::string parent = limbs[i].parent.empty() ? bones::kRig : limbs[i].parent;
        EXPECT_EQ(limb->Parent()->Name(), parent) << limbs[i].name;
    }
    EXPECT_TRUE(parts.animator->GetRig().Missing().empty());
    EXPECT_EQ(parts.playerAnimator->Object().GetComponent<engine::anim::Animator>(), parts.animator)
        << "PlayerAnimator finds the animator on its own object";
}

TEST_F(FootballerRigTest, StandsOnThePitchAndHigherLevelsStandTaller) {
    // Starts at zero so that level 1 passes easily; from level 2 on, each crown must clear the
    // previous one by more than 0.05.
    float lastCrown = 0.0f;
    for (int level = 1; level <= 5; ++level) {
        build(LevelScale(level));
        EXPECT_NEAR(soleHeight(bones::kLowerLegL), 0.0f, 1e-4f) << "level " << level;
        EXPECT_NEAR(soleHeight(bones::kLowerLegR), 0.0f, 1e-4f) << "level " << level;
        const float crown = at(bones::kHead, {0, 0.41f, 0}).y;
        EXPECT_GT(crown, lastCrown + 0.05f) << "level " << level;
        lastCrown = crown;
        // The old figure goes away, and a step runs, before the next build() replaces the pointer
        // to it.
        Eng().Destroy(root);
        Steps(1);
    }
}

TEST_F(FootballerRigTest, LevelSettingsDressEveryLimbAndOnlyMatchFiguresGetPhysics) {
    for (bool match : {true, false}) {
        engine::core::Engine::BuildScope scope(Eng());
        auto& figure = Eng().CreateObject(match ? "Match" : "Menu");
        // Both figures are of level 4 and differ only in the last argument, so a difference in
        // physics between them comes from that flag alone.
        const auto settings = game::scenes::FootballerRigSettingsFor(4, false, match);
        EXPECT_FLOAT_EQ(settings.scale, LevelScale(4));
        const FootballerRigParts p = BuildFootballerRig(figure, settings);
        for (SceneObject* l : p.limbs) {
            EXPECT_FALSE(l->GetComponentsInChildren<engine::render::MeshRenderer>(true).empty()) << l->Name();
        }
        EXPECT_EQ(p.ragdoll != nullptr, match);
        EXPECT_EQ(p.bodyCollider != nullptr, match);
        // Counts bodies over the whole figure: 11 limbs plus 1 body collider gives 12, and a menu
        // figure must have none at all. A body added to the rig for another purpose would break
        // this count.
        EXPECT_EQ(figure.GetComponentsInChildren<engine::physics::RigidBody>(true).size(), match ? 12u : 0u)
            << "eleven limbs and the body collider";
    }
}

// Records the contacts that reach a collider's object.
class ContactLog : public engine::core::Component {
public:
    std::vector<std::string> entered;
    void OnCollisionEnter(const engine::core::Collision& c) override { entered.push_back(c.other->Name()); }
};

TEST_F(FootballerRigTest, OpposingFootballersTouchThroughTheirBodyColliders) {
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    ContactLog* log = nullptr;
    {
        engine::core::Engine::BuildScope scope(Eng());
        a = &Eng().CreateObject("A");
        // The log sits on A's body collider rather than on its root, as contacts are recorded on
        // the object the component belongs to.
        log = BuildFootballerRig(*a).bodyCollider->AddComponent<ContactLog>();
        b = &Eng().CreateObject("B");
        BuildFootballerRig(*b);
        a->GetTransform().SetPosition({-3, 0.5f, 0});
        b->GetTransform().SetPosition({3, 0.5f, 0});
    }
    Steps(5);
    EXPECT_TRUE(log->entered.empty()) << "nothing touches a footballer standing alone";
    // A is carried into B by its formation, as the drivers move a root.
    for (int i = 0; i < 55; ++i) {
        // 55 moves of 0.1 carry A from x = -3 to x = 2.5, which ends 0.5 short of B's centre at 3.
        // The bodies overlap by then, but A has not passed through to the other side.
        a->GetTransform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    // Comparing the whole list checks two things: the touch is reported once although it lasts for
    // many steps, and the other party is B's body collider, not one of its limbs.
    EXPECT_EQ(log->entered, std::vector<std::string>{bones::kBodyCollider});
    EXPECT_NEAR(b->FindChild(bones::kBodyCollider)->GetTransform().Position().x, 3.0f, 1e-4f)
        << "a footballer is never pushed by another";
}

struct MoodCase {
    const char* what;
    bool idle, running, happy, sad;
    const char* state;
};

class FootballerRigMoods : public FootballerRigTest, public ::testing::WithParamInterface<MoodCase> {};

// The figure first settles for two steps, then gets all its parameters together. Thirty steps must
// be enough to reach the expected state and also to finish blending into it, which the second
// check covers.
TEST_P(FootballerRigMoods, ParametersPickTheStateByPriority) {
    const MoodCase& c = GetParam();
    build();
    Steps(2);
    set(c.idle, c.running, c.happy, c.sad);
    Steps(30);
    EXPECT_EQ(parts.animator->CurrentStateName(), c.state) << c.what;
    EXPECT_FALSE(parts.animator->IsInTransition()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, FootballerRigMoods,
                         ::testing::Values(
                             // nothing set: standing
                             MoodCase{"none", false, false, false, false, "Idle"},
                             // the side is moving
                             MoodCase{"running", false, true, false, false, "Running"},
                             // a goal: running home cheering or sad
                             MoodCase{"running happy", false, true, true, false, "HappyRun"},
                             MoodCase{"running sad", false, true, false, true, "SadRun"},
                             // moods on the spot
                             MoodCase{"happy", false, false, true, false, "Happy"},
                             MoodCase{"sad", false, false, false, true, "Sad"},
                             // both moods at once: cheering wins
                             MoodCase{"happy and sad", false, false, true, true, "Happy"},
                             MoodCase{"happy and sad running", false, true, true, true, "HappyRun"},
                             // Idle pins the standing pose over running, not over a mood
                             MoodCase{"idle over running", true, true, false, false, "Idle"},
                             MoodCase{"mood over idle", true, false, false, true, "Sad"}),
                         [](const auto& row) {
                             std::string n = row.param.what;
                             // Test names may hold only letters, digits and underscores, so "happy
                             // and sad" becomes "happy_and_sad". The descriptions must therefore
                             // stay unique and free of other punctuation.
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(FootballerRigTest, RunningSwingsTheLegsInTurnWithKneesBendingBackAndFeetOnTheGround) {
    build();
    Steps(2);
    set(false, true, false, false);
    // Leaves time for the change into running, so that the standing pose does not count in the
    // extremes below.
    Steps(20);
    // The starting values lie far outside what a figure can reach, so the first sample replaces
    // them.
    float minSole = 10.0f, maxSole = -10.0f, minStride = 10.0f, maxStride = -10.0f;
    for (int i = 0; i < 62; ++i) {  // two cycles
        Steps(1);
        // The lower of the two soles is the one that carries the runner; the other may be high in
        // the air.
        const float sole = std::min(soleHeight(bones::kLowerLegL), soleHeight(bones::kLowerLegR));
        minSole = std::min(minSole, sole);
        maxSole = std::max(maxSole, sole);
        // Feet apart along the facing: positive when the left foot leads.
        const glm::vec3 fwd = root->GetTransform().Forward();
        const float stride =
            glm::dot(at(bones::kLowerLegL, {0, -0.4f, 0}) - at(bones::kLowerLegR, {0, -0.4f, 0}), fwd);
        minStride = std::min(minStride, stride);
        maxStride = std::max(maxStride, stride);
        for (const char* shin : {bones::kLowerLegL, bones::kLowerLegR}) {
            // In the thigh's frame the ankle never comes in front of the knee.
            const SceneObject& thigh = *bone(shin).Parent();
            // Measured in the thigh's frame because the thigh itself swings: in world space the
            // ankle may well be ahead of the knee while the leg reaches forward. The 0.01 allows
            // for a straight leg.
            const glm::vec3 ankle = thigh.GetTransform().InverseTransformPoint(at(shin, {0, -0.45f, 0}));
            EXPECT_LT(ankle.z, 0.01f) << shin << " bends forward";
        }
    }
    EXPECT_GT(minSole, -0.06f) << "a foot sinks into the pitch";
    EXPECT_LT(minSole, 0.08f) << "the runner never touches the ground";
    // The two limits together prove alternation. A runner that kept the left foot ahead would pass
    // the first and fail the second.
    EXPECT_GT(maxStride, 0.35f);
    EXPECT_LT(minStride, -0.35f) << "each foot takes the lead in turn";
}

TEST_F(FootballerRigTest, HappyHopsWithArmsUpAndSadHangsItsHead) {
    build();
    Steps(2);
    set(false, false, true, false);
    Steps(20);
    // The pelvis sits 0.95 above the pitch: 0.45 above the root, which itself stands at 0.5. The
    // cheer must therefore lift it past 1.20.
    const float standingPelvis = 0.95f - 0.5f + 0.5f;
    float highestPelvis = -1.0f;
    for (int i = 0; i < 45; ++i) {  // one hop
        Steps(1);
        highestPelvis = std::max(highestPelvis, bone(bones::kPelvis).GetTransform().Position().y);
        const float crown = at(bones::kHead, {0, 0.3f, 0}).y;
        EXPECT_GT(hand(bones::kLowerArmL).y, crown) << "arms up";
        EXPECT_GT(hand(bones::kLowerArmR).y, crown) << "arms up";
    }
    EXPECT_GT(highestPelvis, standingPelvis + 0.25f) << "the cheer leaves the ground";

    set(false, false, false, true);
    // Longer than the wait after the first mood, as the figure now has to come out of the hop and
    // lower its arms.
    Steps(40);
    const glm::vec3 headUp = bone(bones::kHead).GetTransform().Up();
    // The sine of the lean is the part of the head's up direction that points along the facing.
    // Upright gives 0 and a part of 0.5 gives 30 degrees; a head thrown back would come out
    // negative and fail.
    const float nod = glm::degrees(std::asin(glm::dot(headUp, root->GetTransform().Forward())));
    EXPECT_GT(nod, 30.0f) << "the head hangs forward";
    const float shoulder = bone(bones::kUpperArmL).GetTransform().Position().y;
    EXPECT_LT(hand(bones::kLowerArmL).y, shoulder - 0.5f);
    EXPECT_LT(hand(bones::kLowerArmR).y, shoulder - 0.5f);
}

TEST_F(FootballerRigTest, IdleBreathesGently) {
    build();
    Steps(1);
    // The pose after one step serves as the reference, and the largest turn away from it within a
    // breath is what counts. The lower limit catches a frozen torso, the upper one a torso that
    // sways too much.
    const glm::quat start = bone(bones::kTorso).GetTransform().Rotation();
    float most = 0.0f;
    for (int i = 0; i < 150; ++i) {  // one breath
        Steps(1);
        most =
            std::max(most, engine::core::AngleBetween(start, bone(bones::kTorso).GetTransform().Rotation()));
        EXPECT_NEAR(soleHeight(bones::kLowerLegL), 0.0f, 0.03f);
    }
    EXPECT_GT(most, 0.5f) << "a still figure looks dead";
    EXPECT_LT(most, 6.0f);
}

}  // namespace
