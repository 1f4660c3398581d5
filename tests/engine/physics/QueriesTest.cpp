// Ray casts and sphere overlaps with layer masks.

#include <algorithm>

#include "engine/physics/Physics.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::Layers;

// Along +x from the origin: a trigger at x=2 (power-up layer), a stand at x=4, a wall at x=6.
class QueriesTest : public PhysicsTest {
protected:
    // Each box is one unit wide, so the faces that meet a ray from the origin are at 1.5, 3.5 and
    // 5.5. The distances expected in the cases below come from these.
    void SetUp() override {
        StaticBox("PowerUp", {2, 0, 0}, {1, 1, 1}, TestLayers::Pickup, true);
        StaticBox("Stand", {4, 0, 0}, {1, 1, 1}, TestLayers::Stand);
        StaticBox("Wall", {6, 0, 0}, {1, 1, 1}, Layers::Default);
    }
};

struct RayCase {
    const char* name;
    phys::LayerMask mask;
    bool includeTriggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    // Not looked at when no hit is expected, so those rows leave it 0.
    float distance;
};

class RayMasks : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, HitTheNearestColliderTheMaskAllows) {
    const RayCase& c = GetParam();
    auto hit = World().Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.includeTriggers);
    // Leaves before the hit is read, since a miss has nothing to dereference.
    if (!c.expected) {
        EXPECT_FALSE(hit.has_value()) << c.name;
        return;
    }
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->object->Name(), c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f) << c.name;
    // The normal points out of the box face, back against a ray that travels along +x.
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f) << c.name;
    EXPECT_EQ(hit->collider->Object().Name(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RayMasks,
    ::testing::Values(
        RayCase{"everything_hits_the_trigger_first", phys::kAllLayers, true, 100, "PowerUp", 1.5f},
        RayCase{"triggers_left_out", phys::kAllLayers, false, 100, "Stand", 3.5f},
        RayCase{"one_layer_mask", Layers::MaskOf(Layers::Default), true, 100, "Wall", 5.5f},
        RayCase{"too_short", phys::kAllLayers, true, 1.0f, nullptr, 0},
        RayCase{"layer_with_nothing_on_it", Layers::MaskOf(TestLayers::Figure), true, 100, nullptr, 0},
        RayCase{"unbounded", Layers::MaskOf(Layers::Default), true, std::numeric_limits<float>::infinity(),
                "Wall", 5.5f}),
    [](const auto& row) { return std::string(row.param.name); });

// Names resolve against the table the fixture registered, so this case cannot sit in the static table.
TEST_F(QueriesTest, MaskByNamesOfTheRegisteredTable) {
    // The trigger at 1.5 is on neither named layer, so it is passed over although triggers are
    // included. Of the two boxes the mask allows, the stand at 3.5 is nearer than the wall at 5.5.
    auto hit = World().Raycast({0, 0, 0}, {1, 0, 0}, 100, Layers::GetMask({"Stand", "Default"}), true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Stand");
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

TEST_F(QueriesTest, RayFindsAColliderRightAfterItIsCreatedOrMoved) {
    // One unit high and centred at y = -10, so its top is at -9.5; moved to -5 below, its top is
    // at -4.5. The first ray is cast before any step too, so the query itself must see a collider
    // that has just been made.
    core::SceneObject& ground = StaticBox("Ground", {0, -10, 0}, {100, 1, 100}, TestLayers::Ground);
    auto hit = phys::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 200, Layers::MaskOf(TestLayers::Ground));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -9.5f, 1e-3f);
    ground.GetTransform().SetPosition({0, -5, 0});  // no step in between
    hit = phys::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 200, Layers::MaskOf(TestLayers::Ground));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -4.5f, 1e-3f);
}

TEST_F(QueriesTest, RayReportsTheChildColliderOfACompoundBodyAndItsLayer) {
    core::SceneObject& player = Object("Player", {0, 5, 0});
    player.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.isKinematic = true});
    player.AddComponent<phys::BoxCollider>();
    core::SceneObject& head = Object("Head", {0, 5, 0}, TestLayers::Limb, &player);
    // Two above the player, so the head's centre is at world y = 7 and the top of its sphere of
    // radius 0.5 at 7.5, which the ray from above meets before the player's box.
    head.GetTransform().SetLocalPosition({0, 2, 0});
    head.AddComponent<phys::SphereCollider>();
    auto hit = World().Raycast({0, 20, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    // The hit names two different objects: the one that holds the collider, here the child, and
    // the rigid body that the collider belongs to, here on the parent.
    EXPECT_EQ(hit->object, &head);
    EXPECT_EQ(hit->rigidBody, player.GetComponent<phys::RigidBody>());
    EXPECT_NEAR(hit->point.y, 7.5f, 1e-3f);
    // The head's own layer decides, not the body's.
    hit = World().Raycast({0, 20, 0}, {0, -1, 0}, 100, ~Layers::MaskOf(TestLayers::Limb));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &player);
}

TEST_F(QueriesTest, BadRaysFindNothing) {
    // In turn: a direction of zero length, a negative distance and an origin that is not a number.
    // Each must come back as an empty result.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, -1));
    EXPECT_FALSE(World().Raycast({std::nanf(""), 0, 0}, {1, 0, 0}, 100));
}

std::vector<std::string> names(const std::vector<phys::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->Object().Name());
    // Sorted so that the comparisons do not depend on the order in which the world reports
    // overlaps.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(QueriesTest, OverlapSphereHonoursMaskAndTriggers) {
    using V = std::vector<std::string>;
    // The sphere spans x from 1.8 to 4.2, past the power-up's face at 2.5 and the stand's at 3.5.
    // With radius 0.4, further down, it spans 2.6 to 3.4 and stays 0.1 short of both.
    EXPECT_EQ(names(World().OverlapSphere({3, 0, 0}, 1.2f)), (V{"PowerUp", "Stand"}));
    EXPECT_EQ(names(World().OverlapSphere({3, 0, 0}, 1.2f, phys::kAllLayers, false)), (V{"Stand"}));
    EXPECT_EQ(names(World().OverlapSphere({3, 0, 0}, 1.2f, Layers::MaskOf(TestLayers::Pickup))),
              (V{"PowerUp"}));
    EXPECT_EQ(names(World().OverlapSphere({3, 0, 0}, 0.4f)), (V{}));  // between the two, touching neither
    // Radius 10 around the stand takes in the three boxes, so the mask alone decides that the wall
    // is the one returned.
    EXPECT_EQ(names(World().OverlapSphere({4, 0, 0}, 10.0f, Layers::MaskOf(Layers::Default))), (V{"Wall"}));
}

TEST_F(QueriesTest, OverlapSphereFindsBodiesAndEachColliderOnce) {
    core::SceneObject& dummy = Object("Dummy", {0, 0, 5}, TestLayers::Figure);
    dummy.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.isKinematic = true});
    dummy.AddComponent<phys::CapsuleCollider>();
    auto found = phys::Physics::OverlapSphere({0, 0, 5}, 2.0f, Layers::MaskOf(TestLayers::Figure));
    // Stops the test unless there is exactly one result, because front() on an empty vector is
    // undefined. A collider listed twice would fail here as well.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found.front()->Object(), &dummy);
}

}  // namespace
}  // namespace physics_test
