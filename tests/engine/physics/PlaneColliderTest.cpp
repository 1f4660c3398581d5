/*
 * Drops balls and a lying capsule onto a plane, casts a ray at it and tilts it, to check that it
 * acts as a floor without an edge. A small fixture builds the plane as an object named "Floor",
 * and the tests find it again by that name in ray hits and contact records. Bodies are created
 * first, the world is then stepped long enough for them to settle or roll, and the resulting poses
 * are compared with heights worked out from the shapes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PlaneCollider.h"
#include "support/PhysicsTest.h"

using namespace physics_test;
using engine::physics::PlaneCollider;

namespace {

class PlaneColliderTest : public PhysicsTest {
protected:
    core::SceneObject& Plane(const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        core::SceneObject& p = Object("Floor", pos);
        p.GetTransform().SetRotation(rot);
        p.AddComponent<PlaneCollider>();
        return p;
    }
};

// The floor holds what falls on it wherever it lands, at the floor's height: it has no edge.
TEST_F(PlaneColliderTest, HoldsBallsAndCapsulesAtItsHeightFarFromItsOrigin) {
    Plane({0, 1.5f, 0});
    const struct {
        glm::vec3 from;
        bool capsule;
    } rows[] = {{{0, 4, 0}, false}, {{800, 4, -650}, false}, {{-30, 5, 12}, true}};
    // Filled in row order, so index i here matches index i of the expected heights below.
    std::vector<core::SceneObject*> dropped;
    for (const auto& r : rows) {
        if (!r.capsule) {
            dropped.push_back(&Ball(r.from, 0.5f));
            continue;
        }
        core::SceneObject& c = Object("Capsule", r.from);
        c.GetTransform().SetRotation(engine::core::Euler(0, 0, 90));  // lying
        c.AddComponent<phys::CapsuleCollider>(
            phys::CapsuleCollider::Settings{.radius = 0.3f, .height = 2.0f});
        c.AddComponent<phys::RigidBody>();
        dropped.push_back(&c);
    }
    Step(200);
    // Floor height plus the radius of the shape: 1.5 + 0.5 = 2.0 for the balls, 1.5 + 0.3 = 1.8
    // for the capsule, which lies on its side.
    const float rest[] = {2.0f, 2.0f, 1.8f};
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        EXPECT_NEAR(dropped[i]->GetTransform().Position().y, rest[i], 0.03f) << "row " << i;
        EXPECT_LT(glm::length(Body(*dropped[i]).Velocity()), 0.05f) << "row " << i << " comes to rest";
    }
}

TEST_F(PlaneColliderTest, RaysMeetItAndContactsReportIt) {
    Plane({0, 0, 0});
    const auto hit = World().Raycast({300, 10, 40}, {0, -1, 0}, 50.0f, phys::kAllLayers, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit->object->Name(), "Floor");

    auto& ball = Ball({0, 2, 0});
    // The recorder is attached before stepping, so it is there when the ball lands.
    auto& rec = Rec(ball);
    Step(100);
    EXPECT_EQ(rec.Count(Kind::CollisionEnter, "Floor"), 1);
}

// A turned floor is a slope: a ball rolls down it instead of resting.
TEST_F(PlaneColliderTest, ATurnedFloorIsASlope) {
    // Turning by 20 degrees about z tips the floor's normal to about (-0.34, 0.94, 0), so the
    // downhill side is toward -x.
    Plane({0, 0, 0}, engine::core::Euler(0, 0, 20));
    auto& ball = Ball({0, 1, 0});
    Step(100);
    EXPECT_LT(ball.GetTransform().Position().x, -1.0f) << "it rolls down the slope, toward -x";
}

}  // namespace
