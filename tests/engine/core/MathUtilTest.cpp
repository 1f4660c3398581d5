/*
 * Builds rotations with Euler, turns them or converts them back to angles, and compares the
 * results mostly by the angle between two rotations rather than by their components. The transform
 * test goes through the headless engine instead: it sets up a parent and a child, takes directions
 * out of and into the child's local space, and compares lengths and vectors. Angle tolerances are
 * in degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/TestSupport.h"

namespace {

using engine::core::AngleBetween;
using engine::core::Euler;
using engine::core::RotateTowards;
using engine::core::ToEuler;

TEST(RotateTowards, TurnsAtMostTheGivenDegreesAndLandsOnTheTarget) {
    const glm::quat from = Euler(0, 0, 0);
    const glm::quat to = Euler(0, 90, 0);
    struct Case {
        float maxDegrees;
        float turned;  // from `from`
    };
    // The targets lie 90 degrees apart, so a step of 45 leaves 45 to go, while 500 stops at 90 and
    // leaves 0.
    const Case cases[] = {{10, 10}, {45, 45}, {89, 89}, {90, 90}, {500, 90}};
    for (const auto& c : cases) {
        const glm::quat q = RotateTowards(from, to, c.maxDegrees);
        EXPECT_NEAR(AngleBetween(from, q), c.turned, 1e-2f) << c.maxDegrees;
        EXPECT_NEAR(AngleBetween(q, to), 90.0f - c.turned, 1e-2f) << c.maxDegrees << ": toward the target";
    }
    // With no angle between the two there is nothing to turn, and the result must equal the target
    // exactly.
    EXPECT_EQ(RotateTowards(to, to, 5.0f), to);
    // The short way round, also from the other sign of the same rotation.
    const glm::quat q = RotateTowards(-from, to, 30.0f);
    // 30 and 60 add up to the full 90, so the step lies on the short arc. A step the other way
    // would also be 30 from the start but 120 from the target.
    EXPECT_NEAR(AngleBetween(from, q), 30.0f, 1e-2f);
    EXPECT_NEAR(AngleBetween(q, to), 60.0f, 1e-2f);
}

TEST(ToEuler, GivesBackTheAnglesEulerWasGivenInZeroTo360) {
    // An x of 350 is a tilt of -10, so each x here stays within +-90, where the angles are
    // unambiguous.
    const glm::vec3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},    {0, 0, 60},
                               {10, 20, 30}, {350, 200, 5}, {80, 300, 170}};
    for (const glm::vec3& a : cases) {
        const glm::vec3 back = ToEuler(Euler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_NEAR(AngleBetween(Euler(back), Euler(a)), 0.0f, 0.05f) << a.x << " " << a.y << " " << a.z;
        // Away from x = +-90 the angles themselves come back.
        EXPECT_NEAR(back.x, a.x, 1e-2f);
        EXPECT_NEAR(back.y, a.y, 1e-2f);
        EXPECT_NEAR(back.z, a.z, 1e-2f);
    }
    // Straight up or down the turn about z is given to y; the rotation is the same.
    const glm::vec3 steep = ToEuler(Euler(90, 20, 30));
    EXPECT_NEAR(AngleBetween(Euler(steep), Euler(90, 20, 30)), 0.0f, 0.1f);
}

class TransformTest : public testing_support::HeadlessTest {};

TEST_F(TransformTest, InverseTransformDirectionUndoesTheWorldRotationOnly) {
    engine::core::Engine::BuildScope scope(Eng());
    auto& parent = Eng().CreateObject("Parent");
    parent.GetTransform().SetPosition({5, 1, -2});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    // An uneven scale and an offset parent make a leak of either into a direction show up as a
    // changed length.
    parent.GetTransform().SetLocalScale({2, 3, 4});
    auto& child = Eng().CreateObject("Child", &parent);
    child.GetTransform().SetLocalRotation(Euler(30, 0, 0));
    const auto& t = child.GetTransform();
    for (const glm::vec3& d : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0.3f, -2, 5)}) {
        const glm::vec3 back = t.InverseTransformDirection(t.TransformDirection(d));
        EXPECT_NEAR(glm::length(back - d), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(t.InverseTransformDirection(d)), glm::length(d), 1e-4f)
            << "no scale, no move";
    }
    // Through the parent's turn about y and the child's own tilt about x.
    const glm::vec3 localOfWorldX = t.InverseTransformDirection({1, 0, 0});
    // World rotation is the parent's times the child's own, so the inverse undoes the parent's
    // turn first and the tilt second.
    const glm::vec3 expected = glm::inverse(Euler(0, 90, 0) * Euler(30, 0, 0)) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::length(localOfWorldX - expected), 0.0f, 1e-4f);
    EXPECT_NEAR(localOfWorldX.x, 0.0f, 1e-4f) << "the world's x is across the parent's turn";
}

}  // namespace
