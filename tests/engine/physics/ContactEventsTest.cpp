// Contact begin/end events for the pairs the game relies on, layer filtering, and objects that
// leave mid-contact.

#include <functional>

#include "engine/physics/Physics.h"
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {
namespace {

using phys::Layers;

// A pair of objects where `mover` is driven into `target` and away again.
struct Scenario {
    // Plain pointers into the scene; the scenario owns neither object, and both must live as long
    // as drive is called.
    core::SceneObject* mover = nullptr;
    core::SceneObject* target = nullptr;
    // May be empty when the mover travels by its own velocity, so callers test it before the call.
    std::function<void(int step)> drive;  // called before each of `steps` frames
    // The slide takes 50 frames; running 60 leaves ten still ones in which a late or repeated
    // event would be caught.
    int steps = 0;
};

// One row feeds two tests: the pair must send a begin and an end, and the same pair must send
// nothing once its layers ignore each other.
struct PairCase {
    const char* name;
    // Selects trigger or collision events, and also whether the begin should carry contact points.
    bool trigger;  // expected event kind
    int moverLayer;
    int targetLayer;
    // Receives the row's layers instead of fixing its own, so the objects are built on the same
    // layers that the ignore test switches off.
    std::function<Scenario(PhysicsTest&, int moverLayer, int targetLayer)> build;
};

// Slides a kinematic box along x from -3 to -0.5 and back (it overlaps a unit box at the origin
// between the two passes).
std::function<void(int)> slideInAndOut(core::SceneObject* mover) {
    // Keeps the pointer by value, so the function may outlive this call but not the mover.
    return [mover](int step) {
        // Steps 0 to 24 add 25 * 0.1 = 2.5, from -3 to -0.5; steps 25 to 49 take it back. Unit
        // boxes touch at a centre distance of 1, so contact starts near x = -1 and ends there on
        // the way back.
        const float dx = step < 25 ? 0.1f : -0.1f;
        if (step < 50) mover->GetTransform().Translate({dx, 0, 0});
    };
}

class PairEvents : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    Scenario Build() {
        const PairCase& c = GetParam();
        return c.build(*this, c.moverLayer, c.targetLayer);
    }
};

// Static functions, so the table can store their addresses as build callables. Each one names its
// objects "Mover" and "Target", which the event checks compare against.
struct Builders {
    static core::SceneObject& kin(PhysicsTest& t, const std::string& n, glm::vec3 p, int layer) {
        return t.KinematicBox(n, p, {1, 1, 1}, layer);
    }
    static core::SceneObject& stat(PhysicsTest& t, const std::string& n, glm::vec3 p, int layer, bool trig) {
        return t.StaticBox(n, p, {1, 1, 1}, layer, trig);
    }
    static Scenario kinematicVsKinematic(PhysicsTest& t, int ml, int tl) {
        Scenario s;
        s.mover = &kin(t, "Mover", {-3, 1, 0}, ml);
        s.target = &kin(t, "Target", {0, 1, 0}, tl);
        s.drive = slideInAndOut(s.mover);
        s.steps = 60;
        return s;
    }
    static Scenario kinematicVsStaticTrigger(PhysicsTest& t, int ml, int tl) {
        Scenario s;
        s.mover = &kin(t, "Mover", {-3, 1, 0}, ml);
        s.target = &stat(t, "Target", {0, 1, 0}, tl, true);
        s.drive = slideInAndOut(s.mover);
        s.steps = 60;
        return s;
    }
    static Scenario kinematicVsDynamicBall(PhysicsTest& t, int ml, int tl) {
        Scenario s;
        s.mover = &kin(t, "Mover", {-3, 1, 0}, ml);
        s.target = &t.Ball({0, 1, 0});
        // Ball takes no name or layer here, so both are set afterwards, before the first step
        // runs.
        s.target->SetName("Target");
        s.target->SetLayer(tl);
        // There is no ground in this scene; with gravity on, the ball would drop out of the box's
        // path before the box arrives.
        PhysicsTest::Body(*s.target).SetUseGravity(false);
        s.drive = slideInAndOut(s.mover);  // the ball is pushed off and flies on
        s.steps = 60;
        return s;
    }
    static Scenario ballVsStaticGoal(PhysicsTest& t, int ml, int tl) {
        Scenario s;
        // Full bounciness sends the ball back the way it came, which ends the contact without a
        // drive function.
        s.mover =
            &t.Ball({-4, 1, 0}, 0.5f, phys::PhysicsMaterial{.bounciness = 1.0f});  // comes back off the goal
        s.mover->SetName("Mover");
        s.mover->SetLayer(ml);
        PhysicsTest::Body(*s.mover).SetUseGravity(false);
        // The ball's centre has to go from -4 to -1 before its 0.5 radius meets the goal's face at
        // -0.5: 3 units at 10 per second, about 0.3 seconds.
        PhysicsTest::Body(*s.mover).SetVelocity({10, 0, 0});
        s.target = &stat(t, "Target", {0, 1, 0}, tl, false);
        s.steps = 60;
        return s;
    }
};

TEST_P(PairEvents, BeginOnceAndEndOnceOnBothSides) {
    const PairCase& c = GetParam();
    Scenario s = Build();
    // Recorders go on before the first step, so no begin can be missed.
    Recorder& m = Rec(*s.mover);
    Recorder& t = Rec(*s.target);
    for (int i = 0; i < s.steps; ++i) {
        if (s.drive) s.drive(i);
        Steps(1);
    }
    const Kind enter = c.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    const Kind exit = c.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    // Both sides get the same checks with the names swapped: the mover must report "Target" and
    // the target "Mover".
    for (Recorder* r : {&m, &t}) {
        const std::string other = r == &m ? "Target" : "Mover";
        // Exactly two events: a repeated begin or a lost end fails here, and stopping keeps the
        // index reads below in range.
        ASSERT_EQ(r->events.size(), 2u) << c.name << " on " << r->Object().Name();
        EXPECT_EQ(r->events[0].kind, enter) << c.name;
        EXPECT_EQ(r->events[1].kind, exit) << c.name;
        EXPECT_EQ(r->events[0].other, other) << c.name;
        EXPECT_EQ(r->events[1].other, other) << c.name;
        // Strictly later, so a begin and an end sent within one frame would fail.
        EXPECT_LT(r->events[0].frame, r->events[1].frame) << c.name;
        EXPECT_EQ(r->events[0].thisCollider, r->Object().Name()) << c.name;
        if (c.trigger) {
            EXPECT_EQ(r->events[0].points, 0u) << c.name;
        } else {
            EXPECT_GT(r->events[0].points, 0u) << c.name;
        }
    }
}

TEST_P(PairEvents, IgnoredLayerPairSendsNothing) {
    const PairCase& c = GetParam();
    // Set before the objects exist, so there is no earlier contact that would have to end. In the
    // first row both layers are Body, which makes a layer ignore itself.
    phys::Physics::IgnoreLayerCollision(c.moverLayer, c.targetLayer);
    Scenario s = Build();
    Recorder& m = Rec(*s.mover);
    Recorder& t = Rec(*s.target);
    for (int i = 0; i < s.steps; ++i) {
        if (s.drive) s.drive(i);
        Steps(1);
    }
    EXPECT_TRUE(m.events.empty()) << c.name;
    EXPECT_TRUE(t.events.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(GamePairs, PairEvents,
                         ::testing::Values(
                             // a footballer's body collider against another formation's
                             PairCase{"KinematicVsKinematic", false, TestLayers::Body, TestLayers::Body,
                                      &Builders::kinematicVsKinematic},
                             // a footballer collecting a power-up
                             PairCase{"KinematicVsStaticTrigger", true, TestLayers::Body, TestLayers::Pickup,
                                      &Builders::kinematicVsStaticTrigger},
                             // a footballer kicking the ball
                             PairCase{"KinematicVsDynamicBall", false, TestLayers::Body, TestLayers::Ball,
                                      &Builders::kinematicVsDynamicBall},
                             // the ball reaching a goal
                             PairCase{"BallVsStaticGoal", false, TestLayers::Ball, TestLayers::Goal,
                                      &Builders::ballVsStaticGoal}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhysicsTest, AKinematicBodyAndASolidStaticColliderNeverMeet) {
    // Neither can move the other: a kinematic box slid through a wall, a kinematic ball resting on
    // the ground. Their triggers still do (the static trigger row above).
    Ground();
    core::SceneObject& wall = StaticBox("Wall", {0, 1, 0}, {1, 1, 1});
    core::SceneObject& mover = KinematicBox("Mover", {-3, 1, 0}, {1, 1, 1});
    core::SceneObject& ball = Ball({3, 0.5f, 0});
    // At height 0.5 the ball touches the ground from the start, but as a kinematic body it must
    // not report that.
    Body(ball).SetKinematic(true);
    Recorder& rw = Rec(wall);
    Recorder& rm = Rec(mover);
    Recorder& rb = Rec(ball);
    Recorder& rg = Rec(*Eng().FindObject("Ground"));
    const auto drive = slideInAndOut(&mover);
    // The same slide as above: the mover reaches x = -0.5, half way into the wall, and comes back
    // out.
    for (int i = 0; i < 60; ++i) {
        drive(i);
        Steps(1);
    }
    EXPECT_TRUE(rw.events.empty());
    EXPECT_TRUE(rm.events.empty());
    EXPECT_TRUE(rb.events.empty());
    EXPECT_TRUE(rg.events.empty());
    // Made dynamic, the ball meets the ground again.
    Body(ball).SetKinematic(false);
    Steps(2);
    EXPECT_EQ(rb.Count(Kind::CollisionEnter, "Ground"), 1);
    // Only ball and ground are left touching: the mover is back at x = -3, and its underside at
    // 0.5 is clear of the ground.
    EXPECT_EQ(World().TouchingPairCount(), 1);
}

// Two overlapping kinematic boxes meet unless they share a nonzero pair group; a group set while
// touching ends the contact, and setting a different one brings it back.
TEST_F(PhysicsTest, BodiesOfOnePairGroupNeverMeet) {
    const struct {
        int a, b;
        bool meet;
    } rows[] = {
        {0, 0, true},   // no groups
        {1, 1, false},  // one group
        {1, 2, true},   // two groups
        {0, 3, true},   // only one in a group
    };
    for (const auto& r : rows) {
        core::SceneObject& a = KinematicBox("A", {0, 1, 0}, {1, 1, 1}, TestLayers::Body);
        core::SceneObject& b = KinematicBox("B", {0.5f, 1, 0}, {1, 1, 1}, TestLayers::Body);
        // Groups are set before the first step, so a refused pair never begins and needs no end.
        Body(a).SetPairGroup(r.a);
        Body(b).SetPairGroup(r.b);
        Recorder& ra = Rec(a);
        Steps(2);
        EXPECT_EQ(ra.Count(Kind::CollisionEnter, "B"), r.meet ? 1 : 0) << r.a << " and " << r.b;
        // Each row clears its boxes and runs a step to remove them; otherwise the next A and B
        // would also touch the old ones, which have the same names.
        Eng().Destroy(&a);
        Eng().Destroy(&b);
        Steps(1);
    }
    core::SceneObject& a = KinematicBox("A", {0, 1, 0}, {1, 1, 1}, TestLayers::Body);
    core::SceneObject& b = KinematicBox("B", {0.5f, 1, 0}, {1, 1, 1}, TestLayers::Body);
    Recorder& ra = Rec(a);
    Steps(1);
    ASSERT_EQ(ra.Count(Kind::CollisionEnter, "B"), 1);
    Body(a).SetPairGroup(4);
    // The boxes have not moved; sharing group 4 alone must end the contact at the next step.
    Body(b).SetPairGroup(4);
    Steps(1);
    EXPECT_EQ(ra.Count(Kind::CollisionExit, "B"), 1);
    Body(b).SetPairGroup(5);
    Steps(1);
    // Counts add up over the whole test: one begin before the groups were set and one after they
    // differ again.
    EXPECT_EQ(ra.Count(Kind::CollisionEnter, "B"), 2);
}

// ---------------------------------------------------------------- leaving mid-contact

class LeavingTest : public PhysicsTest {
protected:
    // Two overlapping kinematic boxes, in contact after one step.
    void SetUp() override {
        a = &KinematicBox("A", {0, 1, 0}, {1, 1, 1}, TestLayers::Body);
        b = &KinematicBox("B", {0.5f, 1, 0}, {1, 1, 1}, TestLayers::Body);
        ra = &Rec(*a);
        rb = &Rec(*b);
        Steps(1);
        // Each test below starts from one recorded event per side, so a size of 2 later means this
        // begin plus one end.
        ASSERT_EQ(ra->Count(Kind::CollisionEnter, "B"), 1);
        ASSERT_EQ(rb->Count(Kind::CollisionEnter, "A"), 1);
    }
    core::SceneObject* a = nullptr;
    core::SceneObject* b = nullptr;
    Recorder* ra = nullptr;
    Recorder* rb = nullptr;
};

TEST_F(LeavingTest, DeactivationEndsTheContactAtOnce) {
    b->SetActive(false);
    // No step has run: the end is sent while deactivating.
    EXPECT_EQ(ra->Count(Kind::CollisionExit, "B"), 1);
    EXPECT_EQ(rb->Count(Kind::CollisionExit, "A"), 1);
    Steps(5);
    // The end was sent once; five more steps with B inactive add nothing.
    EXPECT_EQ(ra->events.size(), 2u);
    // Coming back starts a new contact, found by the next step and not by the call itself.
    b->SetActive(true);
    Steps(1);
    EXPECT_EQ(ra->Count(Kind::CollisionEnter, "B"), 2);
}

TEST_F(LeavingTest, DisablingTheColliderEndsTheContact) {
    // The object stays active and only its collider goes. The end is again sent inside the call,
    // before a step runs.
    b->GetComponent<phys::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(ra->Count(Kind::CollisionExit, "B"), 1);
    Steps(3);
    EXPECT_EQ(ra->events.size(), 2u);
}

TEST_F(LeavingTest, DestroyedObjectSendsItsEndAtRemovalAndIsNeverNamedAgain) {
    bool otherAliveDuringExit = false;
    // Runs while the event is being delivered, so the flag shows that the exit reached A's handler
    // with B's name already read.
    ra->onEvent = [&](const Event& e) {
        if (e.kind == Kind::CollisionExit)
            otherAliveDuringExit = true;  // the name was read from a live object
    };
    // Only requests the removal. The contact stays open until the frame ends, so B's recorder is
    // not read again after the step.
    Eng().Destroy(b);
    EXPECT_EQ(ra->Count(Kind::CollisionExit), 0);  // destruction waits for the end of the frame
    Steps(1);
    EXPECT_EQ(ra->Count(Kind::CollisionExit, "B"), 1);
    EXPECT_TRUE(otherAliveDuringExit);
    Steps(5);
    EXPECT_EQ(ra->events.size(), 2u);
    // The world must forget the pair as well, not just send its end.
    EXPECT_EQ(World().TouchingPairCount(), 0);
}

TEST_F(LeavingTest, SwitchingKinematicOffAndOnKeepsTheContactWithoutEvents) {
    Body(*b).SetUseGravity(false);
    // Both switches happen before a step runs, so the next step finds B kinematic as before. The
    // single event on each side is the begin from SetUp.
    Body(*b).SetKinematic(false);
    Body(*b).SetKinematic(true);
    Steps(3);
    EXPECT_EQ(ra->events.size(), 1u);
    EXPECT_EQ(rb->events.size(), 1u);
}

TEST_F(LeavingTest, LayerChangeToAnIgnoredLayerEndsTheContact) {
    // Ignoring Body against Limb leaves the current contact alone, since both boxes are on Body;
    // moving B to Limb brings the pair under the rule.
    phys::Physics::IgnoreLayerCollision(TestLayers::Body, TestLayers::Limb);
    b->SetLayer(TestLayers::Limb);
    Steps(1);
    EXPECT_EQ(ra->Count(Kind::CollisionExit, "B"), 1);
}

// ---------------------------------------------------------------- handlers that change the scene

struct HandlerCase {
    const char* name;
    // What A's begin handler does to the scene.
    std::function<void(core::Engine&, core::SceneObject& a, core::SceneObject& b)> act;
};

// Handlers run while contacts are being reported, so a scene change made in one can remove an
// object that still has events to come. Each row tries one such change.
class HandlerActions : public PhysicsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerActions, EventsStayBalancedAndNothingDangles) {
    // Three overlapping boxes; A's first begin handler changes the scene.
    core::SceneObject& a = KinematicBox("A", {0, 1, 0}, {1, 1, 1});
    core::SceneObject& b = KinematicBox("B", {0.5f, 1, 0}, {1, 1, 1});
    // Centres at 0, 0.5 and -0.4 make all three pairs overlap; even B and C are only 0.9 apart.
    // The change therefore happens while other contacts are beginning too.
    core::SceneObject& c = KinematicBox("C", {-0.4f, 1, 0}, {1, 1, 1});
    std::vector<Event> log;
    // One shared log keeps the order of events across the three recorders, and it outlives a
    // recorder whose object is destroyed.
    for (core::SceneObject* o : {&a, &b, &c}) Rec(*o).sink = &log;
    // These can be asked whether their object still exists; the plain references a and b must not
    // be used after a row has destroyed their object.
    core::Ref<core::SceneObject> refs[3] = {&a, &b, &c};
    bool acted = false;
    Rec(a).onEvent = [&](const Event& e) {
        if (e.kind == Kind::CollisionEnter && !acted) {
            // Set before the action, because deactivating or disabling sends events at once and
            // can call this handler again.
            acted = true;
            GetParam().act(Eng(), a, b);
        }
    };
    // The first step runs the action; the later ones show whether a removed object is still
    // reported or a contact begins twice.
    Steps(3);
    ASSERT_TRUE(acted);
    auto present = [&](int i) {
        // Alive comes first: the other checks go through the reference and would be invalid for a
        // removed object.
        return refs[i].Alive() && refs[i]->ActiveInHierarchy() && !refs[i]->IsDestroyed() &&
               refs[i]->GetComponent<phys::BoxCollider>()->Enabled();
    };
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        // Goes over ordered pairs, so A's record of B and B's record of A are checked separately,
        // six in all.
        for (int j = 0; j < 3; ++j) {
            if (i == j) continue;
            // Contacts open from i's side: a begin adds 1, an end takes 1 away. When B is
            // deactivated, A against B must finish at 0 while A against C stays at 1.
            int open = 0;
            for (const Event& e : log) {
                if (e.self != names[i] || e.other != names[j]) continue;
                // The scene has no triggers, so an event that is not a begin is an end. Going
                // below 0 means an end without a begin, above 1 a doubled begin.
                open += e.kind == Kind::CollisionEnter ? 1 : -1;
                EXPECT_TRUE(open == 0 || open == 1)
                    << GetParam().name << ": " << names[i] << " vs " << names[j];
            }
            // Still touching: one open contact; otherwise every begin has had its end.
            EXPECT_EQ(open, present(i) && present(j) ? 1 : 0)
                << GetParam().name << ": " << names[i] << " vs " << names[j];
        }
    }
}

// The destroy rows take effect at the end of the frame, the others inside the handler, so both
// timings are covered.
INSTANTIATE_TEST_SUITE_P(
    Table, HandlerActions,
    ::testing::Values(HandlerCase{"DeactivateOther", [](core::Engine&, core::SceneObject&,
                                                        core::SceneObject& b) { b.SetActive(false); }},
                      HandlerCase{"DeactivateSelf", [](core::Engine&, core::SceneObject& a,
                                                       core::SceneObject&) { a.SetActive(false); }},
                      HandlerCase{"DestroyOther", [](core::Engine& e, core::SceneObject&,
                                                     core::SceneObject& b) { e.Destroy(&b); }},
                      HandlerCase{"DestroySelf", [](core::Engine& e, core::SceneObject& a,
                                                    core::SceneObject&) { e.Destroy(&a); }},
                      HandlerCase{"DisableOthersCollider",
                                  [](core::Engine&, core::SceneObject&, core::SceneObject& b) {
                                      // Leaves B alive and active, which is why the presence check
                                      // also asks whether the collider is enabled.
                                      b.GetComponent<phys::BoxCollider>()->SetEnabled(false);
                                  }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------- what a contact carries

TEST_F(PhysicsTest, SolidContactCarriesPointsNormalsAndRelativeVelocity) {
    core::SceneObject& ground = Ground();
    core::SceneObject& ball = Ball({0, 2, 0});
    Recorder& rb = Rec(ball);
    Recorder& rg = Rec(ground);
    Steps(60);
    // The ball may bounce and begin again, so at least one begin is accepted and the first event
    // is the one examined.
    ASSERT_GE(rb.Count(Kind::CollisionEnter, "Ground"), 1);
    const Event& e = rb.events.front();
    EXPECT_NEAR(e.firstNormal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(e.firstPoint.y, 0.0f, 0.05f);
    // The velocity is the other object's relative to this one, hence positive for a ball moving
    // down. Falling 1.5 units under a gravity near 9.81 gives about 5.4, well above 4.
    EXPECT_GT(e.relativeVelocity.y, 4.0f);  // the ground comes up at the falling ball
    ASSERT_GE(rg.Count(Kind::CollisionEnter, "Ball"), 1);
    // Each side gets the normal pointing towards itself, so the ground sees the ball's normal
    // reversed.
    EXPECT_NEAR(rg.events.front().firstNormal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, ChildColliderOfABodyReportsToItsObjectAndToTheBodysObject) {
    core::SceneObject& player = Object("Player", {0, 1, 0});
    // The body has no collider on its own object; its shape comes from the child added below.
    player.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.isKinematic = true});
    core::SceneObject& hand = Object("Hand", {0, 1, 0}, 0, &player);
    // Puts the hand at world (1, 1, 0). With radius 0.3 it reaches x = 1.3, just past the post's
    // near face at 1.25.
    hand.GetTransform().SetLocalPosition({1, 0, 0});
    hand.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = 0.3f});
    core::SceneObject& post = StaticBox("Post", {1.5f, 1, 0}, {0.5f, 2, 0.5f}, 0, true);
    Recorder& rp = Rec(player);
    Recorder& rh = Rec(hand);
    Rec(post);
    Steps(2);
    ASSERT_EQ(rh.Count(Kind::TriggerEnter, "Post"), 1);
    ASSERT_EQ(rp.Count(Kind::TriggerEnter, "Post"), 1);
    // The parent's event still names the child that owns the shape, so a handler on the player can
    // tell which part was hit.
    EXPECT_EQ(rp.events.front().thisCollider, "Hand");
    // Asking for the post's recorder again returns the one already attached, with its events. The
    // post sees the collider's object, not the body's.
    EXPECT_EQ(Rec(post).events.front().other, "Hand");
}

TEST_F(PhysicsTest, ABodysOwnTriggerDoesNotReportTheBody) {
    core::SceneObject& player = KinematicBox("Player", {0, 1, 0}, {1, 2, 1});
    core::SceneObject& zone = Object("KickZone", {0, 1, 0}, 0, &player);
    // A child of the player without a body of its own, so the sphere belongs to the player's body,
    // whose box it overlaps from the start.
    zone.AddComponent<phys::SphereCollider>(
        phys::SphereCollider::Settings{.radius = 1.0f, .isTrigger = true});
    // About 1.3 from the zone's centre, within the summed radii of 1.5, yet clear of the player's
    // box, which ends at z = 0.5. The ball thus meets the zone alone.
    core::SceneObject& ball = Ball({0.5f, 1, 1.2f});
    // Keeps the ball inside the zone for all three steps.
    Body(ball).SetUseGravity(false);
    Recorder& rz = Rec(zone);
    Recorder& rp = Rec(player);
    Steps(3);
    EXPECT_EQ(rz.Count(Kind::TriggerEnter, "Player"), 0);
    EXPECT_EQ(rz.Count(Kind::TriggerEnter, "Ball"), 1);
    EXPECT_EQ(rp.Count(Kind::TriggerEnter, "Ball"), 1);  // the body's object hears its trigger too
    EXPECT_EQ(rp.Count(Kind::TriggerEnter, "KickZone"), 0);
}

}  // namespace
}  // namespace physics_test
