// Bodies in a real Bullet world: falling, resting, following transforms, forces.

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "engine/core/MathUtil.h"
#include "support/PhysicsTest.h"

namespace physics_test {
namespace {

using phys::ForceMode;
using phys::RigidBody;

// Adds nothing to the base fixture; it gives the plain tests a suite of their own beside the
// parameterised ones.
class WorldTest : public PhysicsTest {};

TEST_F(WorldTest, FreeFallFollowsGravity) {
    // Also catches a float/double mismatch between these headers and the Bullet libraries: the body
    // would not fall like this.
    core::SceneObject& ball = Ball({0, 10, 0});
    Steps(25);  // 0.5 s
    const float t = 0.5f;
    EXPECT_NEAR(Body(ball).Velocity().y, -9.81f * t, 1e-3f);
    // The wide tolerance is for the step-by-step integration, which updates the velocity before
    // the position. Over 25 steps the ball falls 9.81 * 0.02^2 * (25 * 26 / 2) = 1.275, against
    // 1.226 from the formula: a gap of 0.049. The velocity has no such gap and is held to 1e-3.
    EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f - 0.5f * 9.81f * t * t, 0.06f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(World().Gravity().y, -9.81f, 1e-6f);
}

TEST_F(WorldTest, BallDroppedOnGroundComesToRest) {
    Ground();
    core::SceneObject& ball = Ball({0, 10, 0}, 0.5f);
    // The fall of 9.5 units takes about 1.4 s, which leaves the rest of the time for the ball to
    // settle.
    Steps(250);  // 5 s
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(Body(ball).Velocity()), 0.05f);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(WorldTest, KinematicBodyFollowsItsParent) {
    core::SceneObject& root = Object("FormationRoot", {0, 0, 0});
    // Child of the root. The loop moves the root alone, so the body has to pick up the motion
    // through its parent.
    core::SceneObject& player = KinematicBox("Player", {1, 1, 0}, {1, 2, 1}, 0, &root);
    // Lets the body join the world at its starting pose before the root begins to move.
    Steps(1);
    for (int i = 0; i < 10; ++i) {
        root.GetTransform().Translate({0, 0, 0.1f});
        Steps(1);
    }
    // Ten moves of 0.1 along z add up to 1.0, while x stays at the offset from the root.
    EXPECT_NEAR(Body(player).Position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(Body(player).Position().x, 1.0f, 1e-4f);
    // The velocity of the motion is what it pushes with: 0.1 per 0.02 s.
    EXPECT_NEAR(Body(player).Velocity().z, 5.0f, 1e-2f);
    // Gravity does nothing to it.
    EXPECT_NEAR(player.GetTransform().Position().y, 1.0f, 1e-5f);
}

TEST_F(WorldTest, KinematicBodyPushesTheBall) {
    Ground();
    core::SceneObject& ball = Ball({0, 0.5f, 0});
    core::SceneObject& pusher = KinematicBox("Pusher", {-2, 1, 0}, {1, 2, 2});
    // The pusher's front face is at x = -1.5 and the ball's near side at -0.5, so these steps pass
    // without contact.
    Steps(10);
    // 50 moves of 0.06 carry the pusher from x = -2 to x = 1.
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().Translate({0.06f, 0, 0});  // 3 units per second
        Steps(1);
    }
    // A modest bound that shows the ball was moved at all. The gap checked next would be 0.5 + 0.5
    // = 1.0 with the two just touching, so 0.9 allows an overlap of 0.1.
    EXPECT_GT(ball.GetTransform().Position().x, 0.5f);
    // Pushed, never overlapped by much.
    EXPECT_GT(ball.GetTransform().Position().x - pusher.GetTransform().Position().x, 0.9f);
}

TEST_F(WorldTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    core::SceneObject& ball = Ball({0, 10, 0});
    Steps(10);
    // Read before the move, because the expected height below depends on the speed the ball
    // already had.
    const float vy = Body(ball).Velocity().y;
    ball.GetTransform().SetPosition({5, 20, 0});
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f, 1e-4f);
    // One step of gravity is added to the old velocity, and the result moves the ball. With vy
    // near -1.96 the ball ends at about 19.957; had the teleport cleared the velocity it would be
    // near 19.996, well outside the tolerance.
    EXPECT_NEAR(ball.GetTransform().Position().y, 20.0f + (vy - 9.81f * 0.02f) * 0.02f, 1e-3f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 input;
    glm::vec3 velocityAfterOneStep;  // mass 2, no gravity
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// The expected speeds follow from mass 2 and a step of 0.02 s. An impulse of 4 gives 4 / 2 = 2, a
// force of 10 gives 10 / 2 * 0.02 = 0.1, and an acceleration of 10 gives 10 * 0.02 = 0.2.
TEST_P(ForceModes, ChangeVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    core::SceneObject& o = Object("Body", {0, 5, 0});
    o.AddComponent<phys::SphereCollider>();
    auto* rb = o.AddComponent<RigidBody>(
        RigidBody::Settings{.mass = 2.0f, .angularDamping = 0, .useGravity = false});
    // The body joins the world here, so the force below acts on a body that is already simulated.
    Steps(1);
    rb->AddForce(c.input, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.velocityAfterOneStep.x, 1e-4f) << c.name;
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(
        // impulse = change of momentum: dv = J / m
        ForceCase{"impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
        ForceCase{"velocity change ignores mass", ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
        // a force acts for one step: dv = F / m * dt
        ForceCase{"force", ForceMode::Force, {10, 0, 0}, {0.1f, 0, 0}},
        ForceCase{"acceleration ignores mass", ForceMode::Acceleration, {10, 0, 0}, {0.2f, 0, 0}}),
    [](const auto& row) {
        std::string n = row.param.name;
        // GoogleTest accepts only letters, digits and underscores in the names of parameterised
        // tests, so the spaces of the readable names are replaced.
        for (char& ch : n) {
            // The cast matters: isalnum is undefined for negative values, which a plain char can
            // hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

struct TorqueCase {
    const char* name;
    ForceMode mode;
    float input;                     // about the box's own x axis
    // With an inertia of 13/6, an angular impulse of 13/3 gives a speed of 2, and a torque of 13
    // gives 13 / (13/6) * 0.02 = 0.12.
    float angularSpeedAfterOneStep;  // mass 2, box 1 x 2 x 3: inertia about x = 2/12 (2^2 + 3^2) = 13/6
};

// Each case twice: given to a body in the world, and to one that joins it at the next step.
class TorqueModes : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<TorqueCase, bool>> {};

TEST_P(TorqueModes, TurnAsTheForceModesMoveWithInertiaForMass) {
    // Structured binding over the tuple that Combine builds: the torque case and whether the
    // torque is applied before the body joins.
    const auto& [c, beforeJoining] = GetParam();
    core::SceneObject& o = Object("Body", {0, 5, 0});
    // Turned, so the body's axes are not the world's: the inertia must be taken in world axes.
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    o.GetTransform().SetRotation(turn);
    o.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.size = {1, 2, 3}});
    auto* rb = o.AddComponent<RigidBody>(
        RigidBody::Settings{.mass = 2.0f, .angularDamping = 0, .useGravity = false});
    // The box's own x axis in world coordinates, about (0.87, 0, -0.5). AddTorque is given its
    // vector in world axes, so the input is laid along this direction.
    const glm::vec3 axis = turn * glm::vec3(1, 0, 0);
    // Skipping this step leaves the body outside the world when the torque arrives, so the torque
    // has to be kept until the next step and give the same speed.
    if (!beforeJoining) Steps(1);
    rb->AddTorque(axis * c.input, c.mode);
    Steps(1);
    ASSERT_TRUE(rb->IsInWorld());
    const glm::vec3 w = rb->AngularVelocity();
    // The angular velocity is split into its part along the axis, checked here, and the remainder
    // across it, checked next. The box's inertia about z is 5/6 against 13/6 about x, so using the
    // wrong axes would change the speed and leave a remainder.
    EXPECT_NEAR(glm::dot(w, axis), c.angularSpeedAfterOneStep, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(w - axis * glm::dot(w, axis)), 0.0f, 1e-5f)
        << c.name << ": turns about that axis only";
    // A pure torque must not move the centre of mass.
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TorqueModes,
                         ::testing::Combine(::testing::Values(
                                                // angular impulse = change of angular momentum: dw = L / I
                                                TorqueCase{"impulse", ForceMode::Impulse, 13.0f / 3.0f, 2.0f},
                                                TorqueCase{"velocity change ignores inertia",
                                                           ForceMode::VelocityChange, 4.0f, 4.0f},
                                                // a torque acts for one step: dw = T / I * dt
                                                TorqueCase{"torque", ForceMode::Force, 13.0f, 0.12f},
                                                TorqueCase{"acceleration ignores inertia",
                                                           ForceMode::Acceleration, 10.0f, 0.2f}),
                                            ::testing::Bool()),
                         [](const auto& row) {
                             std::string n = std::get<0>(row.param).name;
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             // The suffix keeps the names unique, as GoogleTest requires: every
                             // torque case appears once for each value of the flag.
                             return n + (std::get<1>(row.param) ? "_before_joining" : "_in_the_world");
                         });

TEST_F(WorldTest, ImpulseBeforeTheBodyJoinsIsKept) {
    core::SceneObject& o = Object("Body", {0, 5, 0});
    o.AddComponent<phys::SphereCollider>();
    auto* rb = o.AddComponent<RigidBody>(RigidBody::Settings{.mass = 2.0f, .useGravity = false});
    rb->AddImpulse({0, 0, 6});
    // The change of 6 / 2 = 3 can be read at once, before the body is in a world. The same check
    // after the step shows that joining neither loses the impulse nor applies it twice.
    EXPECT_NEAR(rb->Velocity().z, 3.0f, 1e-5f);
    Steps(1);
    EXPECT_TRUE(rb->IsInWorld());
    EXPECT_NEAR(rb->Velocity().z, 3.0f, 1e-4f);
}

TEST_F(WorldTest, GravityCanBeSwitchedOffAndOn) {
    core::SceneObject& ball = Ball({0, 10, 0});
    Body(ball).SetUseGravity(false);
    Steps(20);
    // Unmoved after 20 steps, so the ball starts from rest when gravity comes back. Another 20
    // steps then drop it by about 0.82, to 9.18, below the 9.5 asked for.
    EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f, 1e-5f);
    Body(ball).SetUseGravity(true);
    Steps(20);
    EXPECT_LT(ball.GetTransform().Position().y, 9.5f);
}

TEST_F(WorldTest, KinematicSwitchStopsAndRestartsSimulation) {
    core::SceneObject& ball = Ball({0, 10, 0});
    Steps(10);
    Body(ball).SetKinematic(true);
    // Taken after the switch, so it is the height the ball has to hold while kinematic.
    const float y = ball.GetTransform().Position().y;
    Steps(20);
    EXPECT_NEAR(ball.GetTransform().Position().y, y, 1e-5f);
    Body(ball).SetKinematic(false);
    Steps(20);
    // Even from rest, 20 steps of gravity give a fall of about 0.82, so 0.5 is passed whether or
    // not the earlier speed counts.
    EXPECT_LT(ball.GetTransform().Position().y, y - 0.5f);
}

TEST_F(WorldTest, FrozenRotationKeepsATiltedBoxTilted) {
    Ground();
    core::SceneObject& box = Object("Box", {0, 3, 0});
    box.GetTransform().SetRotation(core::Euler(0, 0, 30));
    box.AddComponent<phys::BoxCollider>();
    // Without the frozen rotation a box landing on its edge would tip over onto a face and lose
    // the 30 degrees.
    box.AddComponent<RigidBody>(RigidBody::Settings{.constraints = phys::kFreezeRotation});
    Steps(150);
    EXPECT_NEAR(core::AngleBetween(box.GetTransform().Rotation(), core::Euler(0, 0, 30)), 0.0f, 0.1f);
    // A unit box tilted by 30 degrees has its centre 0.5 * (cos 30 + sin 30) = 0.68 above the edge
    // it stands on, so a bound of 1 tells landing from hanging in the air.
    EXPECT_LT(box.GetTransform().Position().y, 1.0f);  // it fell and rests on a corner edge
}

TEST_F(WorldTest, ChildColliderIsPartOfTheBodyOnItsParent) {
    Ground();
    core::SceneObject& cart = Object("Cart", {0, 5, 0});
    // The cart has a body but no collider of its own; the wheel's sphere is what holds it up.
    auto* rb = cart.AddComponent<RigidBody>();
    core::SceneObject& wheel = Object("Wheel", {0, 4, 0}, 0, &cart);  // one unit below the cart
    wheel.GetTransform().SetPosition({0, 4, 0});
    auto* sphere = wheel.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = 0.5f});
    Steps(200);
    // The collider finds the body on its parent object, not on its own.
    EXPECT_EQ(sphere->AttachedRigidBody(), rb);
    // The ground and the wheel's sphere.
    EXPECT_EQ(World().ColliderCount(), 2);
    // The wheel rests on the ground, the cart one unit above it.
    EXPECT_NEAR(wheel.GetTransform().Position().y, 0.5f, 0.03f);
    // The wheel's resting height of 0.5 plus the offset of 1 between them. The cart is carried by
    // its child's shape and has to stay upright above it.
    EXPECT_NEAR(cart.GetTransform().Position().y, 1.5f, 0.03f);
}

// A static collider at the origin changed after it joined the world: a ray from above finds its
// new top.
struct ShapeCase {
    const char* name;
    // Zero goes through the middle of the shape. The capsule radius case uses 0.7, outside the old
    // radius of 0.5 and inside the new 0.8, so a miss turns into a hit at 0.2 + 0.387 = 0.587.
    float rayX;                                      // where the ray comes down
    std::function<void(core::SceneObject&)> make;    // the collider as it starts
    std::function<void(core::SceneObject&)> change;  // the setter under test
    // Having a value or not is part of the expectation, so a case can also check that the ray
    // misses before the change or after it.
    std::optional<float> topBefore, topAfter;        // where the ray hits; nullopt: it misses
};

class ShapeChanges : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Bullet casts rays at round shapes by iteration: a couple of millimetres off.
constexpr float kRayTolerance = 5e-3f;

TEST_P(ShapeChanges, ASetterOnAColliderInTheWorldReshapesIt) {
    const ShapeCase& c = GetParam();
    core::SceneObject& o = Object("Shape");
    c.make(o);
    // Casts a new ray on each call, so the same lambda measures the shape before and after the
    // change.
    auto top = [&]() -> std::optional<float> {
        auto hit = World().Raycast({c.rayX, 10, 0}, {0, -1, 0}, 20);
        if (!hit) return std::nullopt;
        return hit->point.y;
    };
    // Puts the collider in the world first; the setter is then tested on a shape that already
    // exists there.
    Steps(1);
    // Compares hit or miss before any height. The assertion stops the test on a mismatch, so the
    // dereferences below are reached only when both values are there.
    ASSERT_EQ(top().has_value(), c.topBefore.has_value()) << c.name;
    if (c.topBefore) {
        EXPECT_NEAR(*top(), *c.topBefore, kRayTolerance) << c.name;
    }
    c.change(o);
    // One step is allowed between the setter and the second measurement.
    Steps(1);
    ASSERT_EQ(top().has_value(), c.topAfter.has_value()) << c.name;
    if (c.topAfter) {
        EXPECT_NEAR(*top(), *c.topAfter, kRayTolerance) << c.name;
    }
}

// Dereferences the lookup directly, so the object must already have a capsule, as addCapsule gives
// it.
phys::CapsuleCollider& capsule(core::SceneObject& o) { return *o.GetComponent<phys::CapsuleCollider>(); }
void addCapsule(core::SceneObject& o) {
    // The height includes the caps: the top is at 2.0 / 2 = 1.0 and the caps' centres are 0.5 from
    // the middle. Height 4 therefore raises the top to 2.0, and laying the capsule along x lowers
    // it to the radius, 0.5.
    o.AddComponent<phys::CapsuleCollider>(phys::CapsuleCollider::Settings{.radius = 0.5f, .height = 2.0f});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeChanges,
    ::testing::Values(
        ShapeCase{"sphere_radius", 0.0f, [](core::SceneObject& o) { o.AddComponent<phys::SphereCollider>(); },
                  [](core::SceneObject& o) { o.GetComponent<phys::SphereCollider>()->SetRadius(1.0f); }, 0.5f,
                  1.0f},
        ShapeCase{"box_size", 0.0f, [](core::SceneObject& o) { o.AddComponent<phys::BoxCollider>(); },
                  [](core::SceneObject& o) {
                      // A height of 3 about the same centre puts the top at 1.5.
                      o.GetComponent<phys::BoxCollider>()->SetSize({1, 3, 1});
                  },
                  0.5f, 1.5f},
        ShapeCase{"centre", 0.0f, [](core::SceneObject& o) { o.AddComponent<phys::SphereCollider>(); },
                  [](core::SceneObject& o) {
                      // Shifts the sphere inside its object, which stays at the origin: the top is
                      // at 2 + 0.5 = 2.5.
                      o.GetComponent<phys::SphereCollider>()->SetCenter({0, 2, 0});
                  },
                  0.5f, 2.5f},
        ShapeCase{"capsule_height", 0.0f, addCapsule,
                  [](core::SceneObject& o) { capsule(o).SetHeight(4.0f); }, 1.0f, 2.0f},
        // The caps' centres stay 0.2 from the middle: a cap of radius 0.8, met 0.7 out, at 0.2 + sqrt(0.8^2 -
        // 0.7^2).
        ShapeCase{"capsule_radius", 0.7f, addCapsule,
                  [](core::SceneObject& o) { capsule(o).SetRadius(0.8f); }, std::nullopt,
                  0.2f + std::sqrt(0.8f * 0.8f - 0.7f * 0.7f)},
        ShapeCase{"capsule_direction", 0.0f, addCapsule,
                  [](core::SceneObject& o) { capsule(o).SetDirection(phys::Axis::X); }, 1.0f, 0.5f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WorldTest, ARestingBodySleepsAndWakeUpSetsItGoingAgain) {
    Ground();
    core::SceneObject& ball = Ball({0, 0.5f, 0}, 0.5f);
    Steps(1);
    EXPECT_FALSE(Body(ball).IsSleeping()) << "a body starts awake";
    int steps = 0;
    // The limit of 500 steps, 10 s, ends the loop for a body that does not fall asleep; the
    // assertion after it then reports the failure.
    while (!Body(ball).IsSleeping() && steps < 500) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(Body(ball).IsSleeping()) << "a ball at rest falls asleep";
    Body(ball).WakeUp();
    // Checked with no step in between, so waking has to take effect at once.
    EXPECT_FALSE(Body(ball).IsSleeping());
    Steps(1);
    EXPECT_FALSE(Body(ball).IsSleeping()) << "awake for a while before it may sleep again";
}

TEST_F(WorldTest, SetFreezeRotationSetsAndClearsOnlyTheRotationAxes) {
    core::SceneObject& box = Object("Box", {0, 3, 0});
    box.AddComponent<phys::BoxCollider>();
    // Starts with one position axis frozen, to show that the rotation switch leaves the other bits
    // alone. Zero angular damping lets the speed checked at the end come out at the full 5.
    auto* rb = box.AddComponent<RigidBody>(
        RigidBody::Settings{.angularDamping = 0, .useGravity = false, .constraints = phys::kFreezePositionY});
    rb->SetFreezeRotation(true);
    EXPECT_EQ(rb->Constraints(), phys::kFreezePositionY | phys::kFreezeRotation);
    Steps(1);
    // A velocity change ignores inertia, so without the freeze this would leave the box turning at
    // 5.
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-4f) << "frozen: the turn is taken away";
    rb->SetFreezeRotation(false);
    EXPECT_EQ(rb->Constraints(), phys::kFreezePositionY) << "the position axis stays frozen";
    // The same torque as before, now expected to act in full, which shows that clearing the flag
    // reached the simulated body and not just the stored constraints.
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->AngularVelocity().y, 5.0f, 1e-3f);
}

TEST_F(WorldTest, ContinuousCollisionSwitchedOnInTheWorldStopsAFastBallAtAThinWall) {
    // 0.05 thick: at 200 units per second a step moves the ball 4 units, past it in one go.
    StaticBox("Wall", {5, 0, 0}, {0.05f, 4, 4});
    core::SceneObject& ball = Ball({0, 0, 0}, 0.2f);
    // Keeps the flight straight along x, at the height of the wall's centre.
    Body(ball).SetUseGravity(false);
    // The ball joins with the setting off, so switching it on below has to change a body already
    // in the world.
    Steps(1);
    EXPECT_FALSE(Body(ball).ContinuousCollision());
    Body(ball).SetContinuousCollision(true);
    EXPECT_TRUE(Body(ball).ContinuousCollision());
    Body(ball).SetVelocity({200, 0, 0});
    // Three steps would carry an unhindered ball 12 units, far past the wall at x = 5.
    Steps(3);
    EXPECT_LT(ball.GetTransform().Position().x, 5.0f) << "stopped at the wall, not through it";
}

TEST_F(WorldTest, ScaleChangeResizesTheShape) {
    Ground();
    core::SceneObject& ball = Ball({0, 2, 0}, 0.5f);
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    // Doubles the radius to 1.0 while the ball lies on the ground. The grown sphere reaches 0.5
    // into the ground at first and must be pushed up until its centre rests at 1.0.
    ball.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.03f);
}

TEST_F(WorldTest, StaticColliderFollowsItsTransform) {
    // The platform spans x from -2 to 2, so the ball at x = 10 has nothing below it until the
    // platform is moved.
    core::SceneObject& platform = StaticBox("Platform", {0, 0, 0}, {4, 1, 4});
    core::SceneObject& ball = Ball({10, 3, 0});
    Steps(1);
    // Moved after both are in the world. The platform's top is at 0.5, so a ball of radius 0.5
    // rests on it at 1.0; if the collider had stayed behind, the ball would keep falling.
    platform.GetTransform().SetPosition({10, 0, 0});
    Steps(120);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.03f);  // on the platform's new place
}

}  // namespace
}  // namespace physics_test
