// The layer table, masks and the collision matrix.

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::Layers;

// Checks the layer table and the symmetric collision matrix on their own, then through a running
// engine. Name lookups are static and read the table registered last, so each lookup test
// registers the table it needs before asking. The pure matrix tests work on a local matrix that
// starts with every pair colliding, and need no table. The LimbTest cases use the engine's matrix,
// which starts from the registered table, and step the world to see contacts follow it.
TEST(LayersTest, ARegisteredTableNamesItsLayers) {
    TestLayers::Register();
    struct Row {
        const char* name;
        int layer;
    };
    for (const Row& r : {Row{"Default", 0}, Row{"Body", TestLayers::Body}, Row{"Goal", TestLayers::Goal},
                         Row{"Ball", TestLayers::Ball}, Row{"Pickup", TestLayers::Pickup},
                         Row{"Ground", TestLayers::Ground}, Row{"Figure", TestLayers::Figure},
                         Row{"Stand", TestLayers::Stand}, Row{"Limb", TestLayers::Limb}}) {
        EXPECT_EQ(Layers::NameToLayer(r.name), r.layer) << r.name;
        EXPECT_EQ(Layers::LayerToName(r.layer), r.name);
    }
}

TEST(LayersTest, UnknownNamesAndNumbers) {
    TestLayers::Register();
    EXPECT_EQ(Layers::NameToLayer("wallsLimit"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::NameToLayer("ball"), -1);  // names are case sensitive
    // Layer 31 is valid but unnamed, while 32 and -1 are out of range; all give an empty string,
    // so the result can't tell the two cases apart.
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::MaskOf(-1), 0u);
    EXPECT_EQ(Layers::MaskOf(31), 0x80000000u);
    // The unknown name adds no bit, so its -1 never reaches the mask.
    EXPECT_EQ(Layers::GetMask({"Ball", "Goal", "nope"}),
              Layers::MaskOf(TestLayers::Ball) | Layers::MaskOf(TestLayers::Goal));
}

TEST(LayersTest, WithoutAGameTableOnlyDefaultIsNamedAndEveryPairCollides) {
    // Registering replaces the whole table, so names from an earlier test must not survive.
    Layers::Register(phys::LayerTable{});
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ball"), -1);
    EXPECT_EQ(Layers::LayerToName(TestLayers::Ball), "");
    const phys::LayerCollisionMatrix m;
    for (int a = 0; a < Layers::kCount; ++a) {
        EXPECT_EQ(m.CollisionMask(a), phys::kAllLayers) << a;
        EXPECT_EQ(Layers::Registered().matrix.CollisionMask(a), phys::kAllLayers) << a;
    }
}

TEST(LayersTest, LayerZeroStaysDefaultAndNumbersOutsideTheTableAreIgnored) {
    phys::LayerTable table;
    // Only the last entry takes effect: layer 0 keeps its fixed name, and 31 is the highest number
    // accepted.
    table.Name(0, "Ground").Name(32, "Far").Name(-1, "Below").Name(31, "Last");
    Layers::Register(table);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
    EXPECT_EQ(Layers::NameToLayer("Far"), -1);
    EXPECT_EQ(Layers::NameToLayer("Below"), -1);
    EXPECT_EQ(Layers::NameToLayer("Last"), 31);
}

TEST(LayersTest, CollideOnlyWithLeavesJustTheGivenLayers) {
    phys::LayerCollisionMatrix m;
    // This writes both sides of each pair: Limb's mask becomes 1 (bit 0), and the other layers
    // lose their Limb bit. Limb isn't in its own mask, so limbs ignore each other too.
    m.CollideOnlyWith(TestLayers::Limb, Layers::MaskOf(Layers::Default));
    EXPECT_EQ(m.CollisionMask(TestLayers::Limb), Layers::MaskOf(Layers::Default));
    EXPECT_TRUE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Limb));
    EXPECT_TRUE(m.GetIgnoreLayerCollision(TestLayers::Limb, TestLayers::Limb));
    EXPECT_FALSE(m.GetIgnoreLayerCollision(Layers::Default, TestLayers::Limb));
    EXPECT_FALSE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Body));
    EXPECT_EQ(m.CollisionMask(TestLayers::Ball) & Layers::MaskOf(TestLayers::Ball),
              Layers::MaskOf(TestLayers::Ball));
}

TEST(LayersTest, IgnoringIsSymmetricAndReversible) {
    phys::LayerCollisionMatrix m;
    const unsigned v = m.Version();
    m.IgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal, true);
    EXPECT_NE(m.Version(), v);
    EXPECT_TRUE(m.GetIgnoreLayerCollision(TestLayers::Goal, TestLayers::Ball));
    EXPECT_EQ(m.CollisionMask(TestLayers::Ball) & Layers::MaskOf(TestLayers::Goal), 0u);
    // The arguments are swapped on purpose, as either order must reach the same pair.
    m.IgnoreLayerCollision(TestLayers::Goal, TestLayers::Ball, false);
    EXPECT_FALSE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal));
    m.IgnoreLayerCollision(40, 1, true);  // out of range: nothing
    EXPECT_FALSE(m.GetIgnoreLayerCollision(40, 1));
}

class LimbTest : public PhysicsTest {};

TEST_F(LimbTest, TheEnginesMatrixStartsFromTheRegisteredTable) {
    const auto& m = Eng().Service<phys::PhysicsSettings>().Matrix();
    EXPECT_EQ(m.CollisionMask(TestLayers::Limb), Layers::MaskOf(Layers::Default));
    EXPECT_FALSE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Body));
}

TEST_F(LimbTest, RegisteringAgainResetsTheCurrentEnginesMatrix) {
    // The reference is held across Register, so the reset must happen in place.
    auto& m = Eng().Service<phys::PhysicsSettings>().Matrix();
    m.IgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal);
    // Read after the ignore call, so a later difference can come only from Register.
    const unsigned v = m.Version();
    Layers::Register(phys::LayerTable{});
    EXPECT_FALSE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal));
    EXPECT_FALSE(m.GetIgnoreLayerCollision(TestLayers::Ball, TestLayers::Limb));
    EXPECT_NE(m.Version(), v) << "worlds must re-filter their pairs";
}

TEST_F(LimbTest, RagdollLimbRestsOnTheGroundButPassesThroughTheBall) {
    // Limb collides only with Default, so the floor must be on that layer to hold it.
    Ground();
    core::SceneObject& ball = Ball({0, 0.5f, 0});
    core::SceneObject& limb = Object("Limb", {0, 3, 0}, TestLayers::Limb);
    limb.AddComponent<phys::CapsuleCollider>(phys::CapsuleCollider::Settings{.radius = 0.2f, .height = 1.0f});
    limb.AddComponent<phys::RigidBody>();
    Steps(150);
    // With the floor's top at 0, the capsule's centre rests at 0.5 upright or 0.2 lying down; the
    // two bounds allow either.
    EXPECT_LT(limb.GetTransform().Position().y, 0.6f);  // fell through the ball onto the ground
    EXPECT_GT(limb.GetTransform().Position().y, 0.1f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-3f);  // never pushed
}

TEST_F(LimbTest, MatrixChangeAppliesToContactsAlreadyGoingOn) {
    // Centres 0.5 apart with size 1 overlap by half, and kinematic bodies aren't pushed apart, so
    // only the matrix can end this contact.
    core::SceneObject& a = KinematicBox("A", {0, 0, 0}, {1, 1, 1}, TestLayers::Ball);
    core::SceneObject& b = KinematicBox("B", {0.5f, 0, 0}, {1, 1, 1}, TestLayers::Goal);
    Recorder& r = Rec(a);
    Steps(1);
    ASSERT_EQ(r.Count(Kind::CollisionEnter, "B"), 1);
    phys::Physics::IgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal);
    Steps(1);
    EXPECT_EQ(r.Count(Kind::CollisionExit, "B"), 1);
    phys::Physics::IgnoreLayerCollision(TestLayers::Ball, TestLayers::Goal, false);
    Steps(1);
    // Counts add up over the test, so 2 means one new enter after the pair was allowed again.
    EXPECT_EQ(r.Count(Kind::CollisionEnter, "B"), 2);
    (void)b;
}

}  // namespace
}  // namespace physics_test
