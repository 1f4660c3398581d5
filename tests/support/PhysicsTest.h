#pragma once

// Shared pieces of the physics tests: a headless engine with real Bullet worlds, builders for the
// usual objects, and a component that records the contact events it receives, in order.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestSupport.h"

namespace physics_test {

namespace core = engine::core;
namespace phys = engine::physics;

enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
const char* KindName(Kind k);

struct Event {
    Kind kind;
    std::string self;   // the object that received it
    std::string other;  // Collision::other
    std::string thisCollider;
    std::int64_t frame;
    std::size_t points;
    glm::vec3 firstPoint{0.0f};
    glm::vec3 firstNormal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// Records every contact hook call; `onEvent` runs after recording, so a test can act inside one.
class Recorder : public core::Component {
public:
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
    std::vector<Event>* sink = nullptr;  // a log that outlives the component, if set

    void OnCollisionEnter(const core::Collision& c) override { add(Kind::CollisionEnter, c); }
    void OnCollisionExit(const core::Collision& c) override { add(Kind::CollisionExit, c); }
    void OnTriggerEnter(const core::Collision& c) override { add(Kind::TriggerEnter, c); }
    void OnTriggerExit(const core::Collision& c) override { add(Kind::TriggerExit, c); }

    int Count(Kind k, const std::string& other = {}) const;
    void Clear() { events.clear(); }

private:
    void add(Kind k, const core::Collision& c);
};

class PhysicsTest : public testing_support::HeadlessTest {
public:
    PhysicsTest();
    // Recorders outlive the test body (the engine sends end events while it tears down): cut them
    // loose from the test's locals first.
    void TearDown() override;
    void Step(int fixedSteps = 1) { Steps(fixedSteps); }

    phys::PhysicsWorld& World() { return phys::PhysicsWorld::For(Eng()); }

    core::SceneObject& Object(const std::string& name, const glm::vec3& pos = glm::vec3(0.0f), int layer = 0,
                              core::SceneObject* parent = nullptr);
    // A static box whose top face is at y = 0 (60 x 1 x 60).
    core::SceneObject& Ground(const phys::PhysicsMaterial& m = {});
    core::SceneObject& Ball(const glm::vec3& pos, float radius = 0.5f, const phys::PhysicsMaterial& m = {},
                            bool ccd = false);
    core::SceneObject& KinematicBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                                    int layer = 0, core::SceneObject* parent = nullptr);
    core::SceneObject& StaticBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                                 int layer = 0, bool trigger = false);

    static phys::RigidBody& Body(core::SceneObject& o) { return *o.GetComponent<phys::RigidBody>(); }
    static Recorder& Rec(core::SceneObject& o);
};

}  // namespace physics_test
