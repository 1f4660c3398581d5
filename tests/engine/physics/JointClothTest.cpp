// Character joints between limb bodies, and the cloth net.

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::CharacterJoint;
using phys::ClothNet;
using phys::Layers;
using phys::RigidBody;

class JointTest : public PhysicsTest {
protected:
    // A capsule limb one unit long along y, centred at `pos`.
    core::SceneObject& Limb(const std::string& name, const glm::vec3& pos, bool kinematic,
                            core::SceneObject* parent = nullptr, bool collideWhileKinematic = true,
                            int layer = TestLayers::Limb) {
        core::SceneObject& o = Object(name, pos, layer, parent);
        o.GetTransform().SetPosition(pos);
        o.AddComponent<phys::CapsuleCollider>(
            phys::CapsuleCollider::Settings{.radius = 0.15f, .height = 1.0f});
        o.AddComponent<RigidBody>(
            RigidBody::Settings{.isKinematic = kinematic, .collideWhileKinematic = collideWhileKinematic});
        return o;
    }
};

TEST_F(JointTest, LimbTiedToTheWorldHangsFromItsAnchor) {
    core::SceneObject& limb = Limb("Limb", {0.5f, 3, 0}, false);
    limb.GetTransform().SetRotation(core::Euler(0, 0, 90));  // lying sideways, anchored at one end
    limb.AddComponent<CharacterJoint>(CharacterJoint::Settings{
        .anchor = {0, 0.5f, 0}, .twistLimit = 180, .swing1Limit = 180, .swing2Limit = 180});
    const glm::vec3 anchor = limb.GetTransform().TransformPoint({0, 0.5f, 0});
    Steps(150);
    EXPECT_EQ(World().JointCount(), 1);
    EXPECT_LT(glm::length(limb.GetTransform().TransformPoint({0, 0.5f, 0}) - anchor), 0.05f);
    // Swung down under its anchor.
    EXPECT_LT(limb.GetTransform().Position().y, anchor.y - 0.3f);
}

struct SwingCase {
    float limit;
    bool setLater = false;  // made with wide limits, given these by SetLimits once connected
};

class SwingLimit : public JointTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingLimit, APullSwingsTheLimbUpToItsLimitAndNoFurther) {
    const float limit = GetParam().limit;
    const float given = GetParam().setLater ? 170.0f : limit;
    core::SceneObject& upper = Limb("Upper", {0, 2, 0}, true);
    core::SceneObject& lower = Limb("Lower", {0, 1, 0}, false);
    auto* joint = lower.AddComponent<CharacterJoint>(CharacterJoint::Settings{.connectedBody = &Body(upper),
                                                                              .anchor = {0, 0.5f, 0},
                                                                              .axis = {0, 1, 0},
                                                                              .swingAxis = {1, 0, 0},
                                                                              .twistLimit = 10,
                                                                              .swing1Limit = given,
                                                                              .swing2Limit = given});
    Body(lower).SetUseGravity(false);
    Steps(2);
    if (GetParam().setLater) {
        ASSERT_TRUE(joint->IsConnected());
        joint->SetLimits(10, limit, limit);
        EXPECT_EQ(joint->GetSettings().swing1Limit, limit);
    }
    // A steady sideways pull on the limb's end: it swings out until the limit holds it.
    for (int i = 0; i < 150; ++i) {
        Body(lower).AddForce({0, 0, 20});
        Steps(1);
    }
    const float angle = core::AngleBetween(lower.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(angle, limit, 4.0f);
    EXPECT_GT(lower.GetTransform().Position().z, 0.0f);
    // Still joined at the anchor.
    EXPECT_LT(glm::length(lower.GetTransform().TransformPoint({0, 0.5f, 0}) - glm::vec3(0, 1.5f, 0)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, SwingLimit,
                         ::testing::Values(SwingCase{25}, SwingCase{60}, SwingCase{25, true}),
                         [](const auto& row) {
                             return "Limit" + std::to_string(int(row.param.limit)) +
                                    (row.param.setLater ? "SetLater" : "");
                         });

// A limb hanging from a kinematic parent (both unturned at rest), its twist axis along y and swing1
// about x, so its own rotation is the joint's. Its twist and swing are taken from that rotation
// by quaternion algebra, not the way the joint works them out.
class JointLimits : public JointTest {
protected:
    core::SceneObject& Hang(float twist, float swing1, float swing2) {
        core::SceneObject& upper = Limb("Upper", {0, 2, 0}, true);
        core::SceneObject& lower = Limb("Lower", {0, 1, 0}, false);
        lower.AddComponent<CharacterJoint>(CharacterJoint::Settings{.connectedBody = &Body(upper),
                                                                    .anchor = {0, 0.5f, 0},
                                                                    .axis = {0, 1, 0},
                                                                    .swingAxis = {1, 0, 0},
                                                                    .twistLimit = twist,
                                                                    .swing1Limit = swing1,
                                                                    .swing2Limit = swing2});
        Body(lower).SetUseGravity(false);
        Steps(2);
        EXPECT_TRUE(lower.GetComponent<CharacterJoint>()->IsConnected());
        return lower;
    }
    struct Turn {
        float twist;          // degrees about y
        float swing;          // degrees
        glm::vec3 swingAxis;  // world, unit (y = 0)
    };
    static Turn TurnOf(const glm::quat& q0) {
        const glm::quat q = q0.w < 0 ? -q0 : q0;
        const glm::quat twist = glm::normalize(glm::quat(q.w, 0, q.y, 0));
        const glm::quat swing = q * glm::inverse(twist);
        const glm::vec3 v(swing.x, swing.y, swing.z);
        const float s = glm::length(v);
        return {glm::degrees(2.0f * std::atan2(twist.y, twist.w)),
                glm::degrees(2.0f * std::atan2(s, std::abs(swing.w))),
                s > 1e-6f ? v / s * (swing.w < 0 ? -1.0f : 1.0f) : glm::vec3(1, 0, 0)};
    }
    // The cone's edge in the direction a swing turns about: swing1 about x, swing2 about z.
    static float Edge(const glm::vec3& axis, float swing1, float swing2) {
        return 1.0f / std::sqrt(axis.x * axis.x / (swing1 * swing1) + axis.z * axis.z / (swing2 * swing2));
    }
    static float Gap(core::SceneObject& lower) {
        return glm::length(lower.GetTransform().TransformPoint({0, 0.5f, 0}) - glm::vec3(0, 1.5f, 0));
    }
};

struct ConeCase {
    const char* name;
    glm::vec3 turn;  // torque on the limb, newton metres
    float swing1, swing2;
    float slack = 3.0f;  // degrees it may run past the edge before it is pushed back
};

class ConeLimit : public JointLimits, public ::testing::WithParamInterface<ConeCase> {};

// Each swing direction stops at its own span, a slanting turn slides to the ellipse between them,
// and the limit holds through the push rather than only after it settles. Sliding round the rim
// towards the cone's wide end it runs a little past the curve before it is pushed back.
TEST_P(ConeLimit, AHardPushStopsAtTheConesEdgeAndNeverPassesIt) {
    const ConeCase& c = GetParam();
    core::SceneObject& lower = Hang(10, c.swing1, c.swing2);
    Body(lower).AddTorque(c.turn * 0.05f, phys::ForceMode::Impulse);
    float worstPast = -180.0f, worstGap = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Body(lower).AddTorque(c.turn);
        Steps(1);
        const Turn t = TurnOf(lower.GetTransform().Rotation());
        worstPast = std::max(worstPast, t.swing - Edge(t.swingAxis, c.swing1, c.swing2));
        worstGap = std::max(worstGap, Gap(lower));
    }
    const Turn t = TurnOf(lower.GetTransform().Rotation());
    EXPECT_NEAR(t.swing, Edge(t.swingAxis, c.swing1, c.swing2), 1.5f) << "resting against the edge";
    EXPECT_LT(worstPast, c.slack) << "degrees past the edge at worst";
    EXPECT_LT(worstGap, 0.05f) << "the socket gives a little under the push, no more";
    EXPECT_GT(glm::dot(t.swingAxis, c.turn), 0.0f) << "it swung the way it was turned";
}

INSTANTIATE_TEST_SUITE_P(Table, ConeLimit,
                         ::testing::Values(ConeCase{"ForwardStopsAtSwing1", {30, 0, 0}, 50, 20},
                                           ConeCase{"BackStopsAtSwing1", {-30, 0, 0}, 50, 20},
                                           ConeCase{"SidewaysStopsAtSwing2", {0, 0, 30}, 50, 20},
                                           ConeCase{"WideSwing2", {0, 0, -30}, 15, 70},
                                           ConeCase{"SlantingSlidesAlongTheEllipse", {10, 0, 10}, 60, 25, 5},
                                           ConeCase{"PastAQuarterTurn", {15, 0, 0}, 120, 40}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TwistCase {
    float limit;
    float spin;  // radians per second about the limb's own axis, with a tenth of it as torque
};

class TwistLimit : public JointLimits, public ::testing::WithParamInterface<TwistCase> {};

TEST_P(TwistLimit, ASpinStopsAtTheTwistLimitAndDoesNotSwingTheLimb) {
    const TwistCase& c = GetParam();
    core::SceneObject& lower = Hang(c.limit, 30, 30);
    Body(lower).SetAngularVelocity({0, c.spin, 0});
    float worstPast = -180.0f, worstSwing = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Body(lower).AddTorque({0, c.spin * 0.1f, 0});
        Steps(1);
        const Turn t = TurnOf(lower.GetTransform().Rotation());
        worstPast = std::max(worstPast, std::abs(t.twist) - c.limit);
        worstSwing = std::max(worstSwing, t.swing);
    }
    const Turn t = TurnOf(lower.GetTransform().Rotation());
    EXPECT_NEAR(t.twist, std::copysign(c.limit, c.spin), 1.5f);
    EXPECT_LT(worstPast, 3.0f);
    EXPECT_LT(worstSwing, 2.0f);
    EXPECT_LT(Gap(lower), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, TwistLimit,
                         ::testing::Values(TwistCase{15, 8}, TwistCase{15, -8}, TwistCase{60, 12},
                                           TwistCase{0, 4}),
                         [](const auto& row) {
                             return "Limit" + std::to_string(int(row.param.limit)) +
                                    (row.param.spin > 0 ? "Left" : "Right");
                         });

struct AnchorCase {
    const char* name;
    bool toWorld;          // the top limb tied to its place in the world rather than to a body
    int solverIterations;  // 0: the world's
};

class AnchorHolds : public JointTest, public ::testing::WithParamInterface<AnchorCase> {};

// A two-limb chain under gravity, kicked about: every joint's two anchor points stay together.
TEST_P(AnchorHolds, JoinedPointsStayTogetherUnderGravityAndKicks) {
    const AnchorCase& c = GetParam();
    core::SceneObject& top = Limb("Top", {0, 3, 0}, false);
    core::SceneObject& bottom = Limb("Bottom", {0, 2, 0}, false);
    core::SceneObject* holder = c.toWorld ? nullptr : &Limb("Holder", {0, 4, 0}, true);
    top.AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.connectedBody = holder ? &Body(*holder) : nullptr,
                                 .anchor = {0, 0.5f, 0},
                                 .twistLimit = 20,
                                 .swing1Limit = 60,
                                 .swing2Limit = 40,
                                 .solverIterations = c.solverIterations});
    bottom.AddComponent<CharacterJoint>(CharacterJoint::Settings{.connectedBody = &Body(top),
                                                                 .anchor = {0, 0.5f, 0},
                                                                 .twistLimit = 20,
                                                                 .swing1Limit = 90,
                                                                 .swing2Limit = 30,
                                                                 .solverIterations = c.solverIterations});
    Steps(1);
    ASSERT_EQ(World().JointCount(), 2);
    const glm::vec3 pin(0, 3.5f, 0);
    float worstTop = 0.0f, worstBottom = 0.0f;
    for (int i = 0; i < 200; ++i) {
        if (i % 40 == 0) {
            const float side = (i / 40) % 2 ? -1.0f : 1.0f;
            Body(bottom).AddImpulse({3 * side, 2, 1.5f});
            Body(top).AddTorque({0, 2 * side, 0}, phys::ForceMode::Impulse);
        }
        Steps(1);
        worstTop = std::max(worstTop, glm::length(top.GetTransform().TransformPoint({0, 0.5f, 0}) - pin));
        worstBottom = std::max(worstBottom, glm::length(bottom.GetTransform().TransformPoint({0, 0.5f, 0}) -
                                                        top.GetTransform().TransformPoint({0, -0.5f, 0})));
    }
    EXPECT_LT(worstTop, 0.05f);
    EXPECT_LT(worstBottom, 0.05f);
    EXPECT_LT(bottom.GetTransform().Position().y, 2.5f) << "the chain hangs";
}

INSTANTIATE_TEST_SUITE_P(Table, AnchorHolds,
                         ::testing::Values(AnchorCase{"ToABody", false, 0}, AnchorCase{"ToTheWorld", true, 0},
                                           AnchorCase{"FewPasses", false, 4}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(JointTest, AnimatedRigFollowsItsParentAndFallsApartOnlyAsARagdoll) {
    Ground();
    core::SceneObject& root = Object("Player", {0, 0, 0});
    core::SceneObject& hips = Limb("Hips", {0, 2.5f, 0}, true, &root);
    core::SceneObject& leg = Limb("Leg", {0, 1.5f, 0}, true, &hips);
    core::SceneObject& shin = Limb("Shin", {0, 0.5f, 0}, true, &leg);
    leg.AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.connectedBody = &Body(hips), .anchor = {0, 0.5f, 0}});
    shin.AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.connectedBody = &Body(leg), .anchor = {0, 0.5f, 0}});
    Steps(1);
    EXPECT_EQ(World().JointCount(), 2);
    // Kinematic: the rig goes where its root goes, exactly.
    for (int i = 0; i < 20; ++i) {
        root.GetTransform().Translate({0, 0, 0.1f});
        Steps(1);
    }
    EXPECT_NEAR(Body(shin).Position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(Body(shin).Position().y, 0.5f, 1e-4f);
    // Ragdoll: every limb dynamic; it collapses onto the ground but the joints hold it together.
    for (core::SceneObject* o : {&hips, &leg, &shin}) Body(*o).SetKinematic(false);
    Steps(150);
    EXPECT_LT(hips.GetTransform().Position().y, 1.0f);
    EXPECT_LT(glm::length(leg.GetTransform().TransformPoint({0, 0.5f, 0}) -
                          hips.GetTransform().TransformPoint({0, -0.5f, 0})),
              0.08f);
    EXPECT_LT(glm::length(shin.GetTransform().TransformPoint({0, 0.5f, 0}) -
                          leg.GetTransform().TransformPoint({0, -0.5f, 0})),
              0.08f);
    for (core::SceneObject* o : {&hips, &leg, &shin})
        EXPECT_GT(o->GetTransform().Position().y, 0.0f) << o->Name();
}

TEST_F(JointTest, AnimatedBonesOutOfCollisionMeetNothingUntilTheyGoLimp) {
    Ground();
    // Two bones on the Default layer, so a ball and a trigger could meet them; the lower one starts
    // inside a trigger and its foot in the ground.
    core::SceneObject& root = Object("Player", {0, 0, 0});
    core::SceneObject& upper = Limb("Upper", {0, 1.4f, 0}, true, &root, false, Layers::Default);
    core::SceneObject& lower = Limb("Lower", {0, 0.4f, 0}, true, &upper, false, Layers::Default);
    lower.AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.connectedBody = &Body(upper), .anchor = {0, 0.5f, 0}});
    StaticBox("Pickup", {0, 0.5f, 0}, {1, 1, 1}, 0, true);
    core::SceneObject& ball = Ball({0, 4, 0}, 0.3f);
    Recorder& seen = Rec(lower);
    Rec(upper).sink = &seen.events;
    Steps(60);
    EXPECT_TRUE(seen.events.empty()) << "an animated bone sends no contacts";
    EXPECT_FALSE(Body(lower).IsColliding());
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.3f, 0.05f) << "the ball falls through to the ground";
    auto hit = World().Raycast({0, 3, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "Pickup") << "rays pass the bones";
    Eng().Destroy(&ball);

    // Moved by its root while out: it goes limp where the animation has it, not where it was built.
    root.GetTransform().SetPosition({3, 0, 0});
    Steps(1);
    for (core::SceneObject* o : {&upper, &lower}) Body(*o).SetKinematic(false);
    EXPECT_TRUE(Body(lower).IsColliding());
    EXPECT_NEAR(Body(lower).Position().x, 3.0f, 1e-4f);
    Body(upper).AddImpulse({0.5f, 0, 0});  // topple it
    Steps(150);
    EXPECT_LT(upper.GetTransform().Position().y, 0.6f) << "it fell";
    EXPECT_NEAR(upper.GetTransform().Position().x, 3.0f, 2.0f) << "where it was moved to";
    EXPECT_LT(glm::length(lower.GetTransform().TransformPoint({0, 0.5f, 0}) -
                          upper.GetTransform().TransformPoint({0, -0.5f, 0})),
              0.08f)
        << "the joint holds once both bones are in";
    const int grounded = seen.Count(Kind::CollisionEnter, "Ground");
    EXPECT_GE(grounded, 1) << "limp bones lie on the ground";

    // Back to the animation: the contacts end and the bones are out again.
    for (core::SceneObject* o : {&upper, &lower}) Body(*o).SetKinematic(true);
    Steps(1);
    EXPECT_EQ(seen.Count(Kind::CollisionExit, "Ground"), grounded);
    EXPECT_FALSE(Body(upper).IsColliding());
    const std::size_t before = seen.events.size();
    upper.GetTransform().SetPosition({3, 0.5f, 0});  // animated into the ground: still nothing
    Steps(5);
    EXPECT_EQ(seen.events.size(), before);
}

TEST_F(JointTest, JointWaitsForItsConnectedBodyAndLetsGoWhenItLeaves) {
    core::SceneObject& upper = Limb("Upper", {0, 2, 0}, true);
    core::SceneObject& lower = Limb("Lower", {0, 1, 0}, false);
    upper.SetActive(false);
    auto* joint = lower.AddComponent<CharacterJoint>(
        CharacterJoint::Settings{.connectedBody = &Body(upper), .anchor = {0, 0.5f, 0}});
    Steps(1);
    EXPECT_FALSE(joint->IsConnected());
    upper.SetActive(true);
    Steps(1);
    EXPECT_TRUE(joint->IsConnected());
    Eng().Destroy(&upper);
    Steps(1);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_EQ(World().JointCount(), 0);
    Steps(20);  // falls freely now
    EXPECT_LT(lower.GetTransform().Position().y, 0.8f);
}

TEST_F(JointTest, AJointGivenItsBodyLaterTiesTheLimbToIt) {
    core::SceneObject& upper = Limb("Upper", {0, 2, 0}, true);
    core::SceneObject& lower = Limb("Lower", {0, 1, 0}, false);
    auto* joint = lower.AddComponent<CharacterJoint>(CharacterJoint::Settings{
        .anchor = {0, 0.5f, 0}, .twistLimit = 170, .swing1Limit = 170, .swing2Limit = 170});
    Steps(1);
    ASSERT_TRUE(joint->IsConnected()) << "to its place in the world";
    joint->SetConnectedBody(&Body(upper));
    EXPECT_EQ(joint->ConnectedBody(), &Body(upper));
    Steps(1);
    EXPECT_TRUE(joint->IsConnected());
    // The upper limb is carried away; the lower one comes along, hanging from its anchor.
    for (int i = 1; i <= 60; ++i) {
        upper.GetTransform().SetPosition({0.05f * static_cast<float>(i), 2, 0});
        Steps(1);
    }
    Steps(100);
    const glm::vec3 anchor = lower.GetTransform().TransformPoint({0, 0.5f, 0});
    EXPECT_LT(glm::length(anchor - glm::vec3(3, 1.5f, 0)), 0.1f) << anchor.x << " " << anchor.y;
    EXPECT_EQ(World().JointCount(), 1);
}

// ---------------------------------------------------------------- cloth

class ClothTest : public PhysicsTest {
protected:
    // A 4 x 2 net in the x/y plane at the origin, pinned along the top and both sides.
    void SetUp() override {
        core::SceneObject& n = Object("Net", {0, 2, 0});
        net = n.AddComponent<ClothNet>(ClothNet::Settings{.size = {4, 2}, .resolution = {12, 6}});
        Steps(10);
        rest = net->Vertices();
    }
    // A kinematic sphere driven from z = -2 through the net's middle to z = `toZ`.
    core::SceneObject& Pusher(float toZ, bool registered) {
        core::SceneObject& s = Object(registered ? "Ball" : "Stranger", {0, 1.8f, -2});
        auto* sphere = s.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = 0.4f});
        s.AddComponent<RigidBody>(RigidBody::Settings{.isKinematic = true});
        if (registered) net->AddSphere(sphere);
        for (float z = -2.0f; z < toZ; z += 0.05f) {
            s.GetTransform().SetPosition({0, 1.8f, z});
            Steps(1);
        }
        return s;
    }
    float MaxPush() const {
        float m = 0.0f;
        for (const glm::vec3& v : net->Vertices()) m = std::max(m, v.z);
        return m;
    }
    ClothNet* net = nullptr;
    std::vector<glm::vec3> rest;
};

TEST_F(ClothTest, RestGridIsWhereTheSettingsPutIt) {
    ASSERT_EQ(rest.size(), 72u);
    EXPECT_EQ(net->Indices().size(), 11u * 5u * 6u);
    // Top-left and top-right corners are pinned.
    EXPECT_NEAR(glm::length(rest[5 * 12 + 0] - glm::vec3(-2, 3, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rest[5 * 12 + 11] - glm::vec3(2, 3, 0)), 0.0f, 1e-4f);
}

TEST_F(ClothTest, RegisteredSphereDisplacesTheNetAndPinnedVerticesHold) {
    Pusher(0.6f, true);
    EXPECT_GT(MaxPush(), 0.4f);
    for (int ix = 0; ix < 12; ++ix) {
        const std::size_t top = 5 * 12 + static_cast<std::size_t>(ix);
        EXPECT_LT(glm::length(net->Vertices()[top] - rest[top]), 1e-4f) << ix;
    }
}

TEST_F(ClothTest, ASphereTakenOffTheNetsListPassesThrough) {
    core::SceneObject& s = Object("Ball", {0, 1.8f, -2});
    auto* sphere = s.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = 0.4f});
    s.AddComponent<RigidBody>(RigidBody::Settings{.isKinematic = true});
    net->AddSphere(sphere);
    ASSERT_EQ(net->Spheres().size(), 1u);
    net->RemoveSphere(sphere);
    EXPECT_TRUE(net->Spheres().empty());
    for (float z = -2.0f; z < 0.6f; z += 0.05f) {
        s.GetTransform().SetPosition({0, 1.8f, z});
        Steps(1);
    }
    EXPECT_LT(MaxPush(), 0.01f);
}

TEST_F(ClothTest, OtherCollidersPassThroughTheNet) {
    Pusher(0.6f, false);
    EXPECT_LT(MaxPush(), 0.01f);
}

TEST_F(ClothTest, ANetAtRestSleepsUntilItsBallComesNearOrItIsMoved) {
    core::SceneObject& ball = Object("Ball", {0, 1.8f, -6});
    auto* sphere = ball.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = 0.4f});
    ball.AddComponent<RigidBody>(RigidBody::Settings{.isKinematic = true});
    net->AddSphere(sphere);
    Steps(150);
    ASSERT_TRUE(net->IsAsleep()) << "settled, and the ball is far";
    const auto settled = net->Vertices();
    Steps(20);
    EXPECT_EQ(net->Vertices(), settled) << "asleep, it stays as it came to rest";
    // The ball comes: the net wakes before the touch and gives way as an awake one does.
    for (float z = -6.0f; z < 0.6f; z += 0.05f) {
        ball.GetTransform().SetPosition({0, 1.8f, z});
        Steps(1);
    }
    EXPECT_FALSE(net->IsAsleep());
    EXPECT_GT(MaxPush(), 0.4f);
    // Far again and still: asleep; moved: awake, its pins where the transform puts them.
    ball.GetTransform().SetPosition({0, 1.8f, -6});
    Steps(250);
    ASSERT_TRUE(net->IsAsleep());
    net->Object().GetTransform().Translate({0, 0, 1});
    Steps(1);
    EXPECT_FALSE(net->IsAsleep());
    EXPECT_NEAR(net->Vertices()[5 * 12 + 0].z, 1.0f, 1e-4f);
}

TEST_F(ClothTest, WithSleepingOffANetIsSteppedEveryStep) {
    Eng().Service<phys::PhysicsSettings>().clothSleeps = false;
    Steps(200);
    EXPECT_FALSE(net->IsAsleep());
}

TEST_F(ClothTest, PinnedVerticesFollowTheNetsTransform) {
    net->Object().GetTransform().Translate({0, 0, 1});
    Steps(2);
    EXPECT_NEAR(net->Vertices()[5 * 12 + 0].z, 1.0f, 1e-4f);
    EXPECT_NEAR(net->Vertices()[0].z, 1.0f, 1e-4f);  // the bottom-left corner is on the pinned left edge
}

}  // namespace
}  // namespace physics_test
