/*
 * Builds small physics scenes for tests and logs the contact events they produce. The builders
 * create their objects through Object, which sets position and layer, and then add colliders and
 * bodies. Rec attaches a Recorder, whose four contact hooks all end in add; that fills the
 * recorder's own list, then the optional sink, then calls the optional callback.
 */
#include "support/PhysicsTest.h"
#include "support/TestLayers.h"

namespace physics_test {

const char* KindName(Kind k) {
    switch (k) {
        case Kind::CollisionEnter:
            return "CollisionEnter";
        case Kind::CollisionExit:
            return "CollisionExit";
        case Kind::TriggerEnter:
            return "TriggerEnter";
        case Kind::TriggerExit:
            return "TriggerExit";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind lacks a case.
    return "?";
}

// An empty `other` matches every partner, so Count(k) gives the total for that kind.
int Recorder::Count(Kind k, const std::string& other) const {
    int n = 0;
    for (const Event& e : events) {
        if (e.kind == k && (other.empty() || e.other == other)) ++n;
    }
    return n;
}

void Recorder::add(Kind k, const core::Collision& c) {
    // Names are copied instead of keeping pointers, so an event stays readable after its objects
    // are destroyed.
    Event e{k,
            Object().Name(),
            c.other ? c.other->Name() : std::string("<null>"),
            c.thisCollider ? c.thisCollider->Object().Name() : std::string("<null>"),
            GetEngine().Time().frameCount,
            c.contacts.size()};
    // Without contacts, firstPoint and firstNormal stay zero; `points` tells that apart from a
    // real contact at the origin.
    if (!c.contacts.empty()) {
        e.firstPoint = c.contacts.front().point;
        e.firstNormal = c.contacts.front().normal;
    }
    e.relativeVelocity = c.relativeVelocity;
    events.push_back(e);
    if (sink) sink->push_back(e);
    // Runs last, so the callback finds this event already in both lists.
    if (onEvent) onEvent(e);
}

PhysicsTest::PhysicsTest() { TestLayers::Register(); }

void PhysicsTest::TearDown() {
    for (Recorder* r : Eng().FindObjectsOfType<Recorder>(true)) {
        r->onEvent = nullptr;
        r->sink = nullptr;
    }
}

core::SceneObject& PhysicsTest::Object(const std::string& name, const glm::vec3& pos, int layer,
                                       core::SceneObject* parent) {
    core::SceneObject& o = Eng().CreateObject(name, parent);
    o.GetTransform().SetPosition(pos);
    o.SetLayer(layer);
    return o;
}

core::SceneObject& PhysicsTest::Ground(const phys::PhysicsMaterial& m) {
    // The centre at -0.5 plus half the height of 1 puts the top face at y = 0, so a ball of radius
    // 0.5 rests with its centre near 0.5.
    core::SceneObject& g = Object("Ground", {0, -0.5f, 0});
    g.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.size = {60, 1, 60}, .material = m});
    return g;
}

core::SceneObject& PhysicsTest::Ball(const glm::vec3& pos, float radius, const phys::PhysicsMaterial& m,
                                     bool ccd) {
    core::SceneObject& b = Object("Ball", pos, TestLayers::Ball);
    b.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{.radius = radius, .material = m});
    b.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.continuousCollision = ccd});
    return b;
}

core::SceneObject& PhysicsTest::KinematicBox(const std::string& name, const glm::vec3& pos,
                                             const glm::vec3& size, int layer, core::SceneObject* parent) {
    core::SceneObject& o = Object(name, pos, layer, parent);
    o.GetTransform().SetPosition(pos);
    o.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{.isKinematic = true});
    o.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.size = size});
    return o;
}

// Adds no RigidBody, unlike KinematicBox, and that is what makes the box static.
core::SceneObject& PhysicsTest::StaticBox(const std::string& name, const glm::vec3& pos,
                                          const glm::vec3& size, int layer, bool trigger) {
    core::SceneObject& o = Object(name, pos, layer);
    o.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{.size = size, .isTrigger = trigger});
    return o;
}

// Reuses a recorder already on the object, so repeated calls share one event list and an event
// isn't logged twice.
Recorder& PhysicsTest::Rec(core::SceneObject& o) {
    if (auto* r = o.GetComponent<Recorder>()) return *r;
    return *o.AddComponent<Recorder>();
}

}  // namespace physics_test
