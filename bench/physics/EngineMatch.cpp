#include "EngineMatch.h"

#include <chrono>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace bench_physics {

namespace core = engine::core;
namespace phys = engine::physics;

namespace {

// Stands in for the game's contact relay: counts what it is told.
class Counter : public core::Component {
public:
    explicit Counter(long long& n) : _n(n) {}
    void OnCollisionEnter(const core::Collision&) override { ++_n; }
    void OnCollisionExit(const core::Collision&) override { ++_n; }
    void OnTriggerEnter(const core::Collision&) override { ++_n; }
    void OnTriggerExit(const core::Collision&) override { ++_n; }

private:
    long long& _n;
};

phys::Collider* addCollider(core::SceneObject& o, const Shape& s) {
    const phys::PhysicsMaterial m{s.bounciness, s.friction, s.friction};
    switch (s.kind) {
        case ShapeKind::Box:
            return o.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{
                .size = s.size, .center = s.center, .isTrigger = s.trigger, .material = m});
        case ShapeKind::Sphere:
            return o.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{
                .radius = s.radius, .center = s.center, .isTrigger = s.trigger, .material = m});
        case ShapeKind::Capsule:
            return o.AddComponent<phys::CapsuleCollider>(
                phys::CapsuleCollider::Settings{.radius = s.radius,
                                                .height = s.height,
                                                .center = s.center,
                                                .isTrigger = s.trigger,
                                                .material = m});
    }
    return nullptr;
}

}  // namespace

EngineMatch::EngineMatch(const MatchScene& scene, bool savings) : _engine(std::make_unique<core::Engine>()) {
    core::Engine& e = *_engine;
    e.Service<phys::PhysicsSettings>().clothSleeps = savings;
    for (const Node& n : scene.nodes) {
        core::SceneObject* parent = n.parent >= 0 ? _objects[static_cast<std::size_t>(n.parent)] : nullptr;
        core::SceneObject& o = e.CreateObject(n.name, parent);
        o.GetTransform().SetLocalPosition(n.localPos);
        o.GetTransform().SetLocalRotation(n.localRot);
        _objects.push_back(&o);
    }
    std::vector<phys::RigidBody*> bodies(scene.bodies.size(), nullptr);
    for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
        const Body& b = scene.bodies[i];
        core::SceneObject& o = *_objects[static_cast<std::size_t>(b.node)];
        o.SetLayer(b.layer);
        if (b.motion != Motion::Static) {
            bodies[i] = o.AddComponent<phys::RigidBody>(phys::RigidBody::Settings{
                .mass = b.mass, .isKinematic = b.motion == Motion::Kinematic, .continuousCollision = b.ccd});
        }
        addCollider(o, b.shape);
        if (b.eventListener) o.AddComponent<Counter>(events);
    }
    for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
        const Body& b = scene.bodies[i];
        if (b.jointTo < 0) continue;
        _objects[static_cast<std::size_t>(b.node)]->AddComponent<phys::CharacterJoint>(
            phys::CharacterJoint::Settings{.connectedBody = bodies[static_cast<std::size_t>(b.jointTo)],
                                           .axis = {0, 1, 0},
                                           .swingAxis = {1, 0, 0}});
    }
    _ball = bodies[static_cast<std::size_t>(scene.ball)];
    auto* ballSphere = _ball->Object().GetComponent<phys::SphereCollider>();
    for (const Cloth& c : scene.cloths) {
        auto* net = _objects[static_cast<std::size_t>(c.node)]->AddComponent<phys::ClothNet>(
            phys::ClothNet::Settings{.size = c.size,
                                     .resolution = c.resolution,
                                     .pinnedEdges = phys::ClothNet::kTop | phys::ClothNet::kBottom |
                                                    phys::ClothNet::kLeft | phys::ClothNet::kRight,
                                     .mass = c.mass,
                                     .stiffness = c.stiffness,
                                     .damping = c.damping});
        net->AddSphere(ballSphere);
    }
    _world = &phys::PhysicsWorld::For(e);
}

EngineMatch::~EngineMatch() = default;

void EngineMatch::Step(MatchScene& motion, int step) {
    for (int n : motion.Animate(step)) {
        const Node& node = motion.nodes[static_cast<std::size_t>(n)];
        core::Transform& t = _objects[static_cast<std::size_t>(n)]->GetTransform();
        t.SetLocalPosition(node.localPos);
        t.SetLocalRotation(node.localRot);
    }
    glm::vec3 kick;
    if (MatchScene::KickAt(step, kick)) _ball->AddImpulse(kick);
    const auto t0 = std::chrono::steady_clock::now();
    _world->Step(0.02f);
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    pairSteps += _world->TouchingPairCount();
}

int EngineMatch::Bodies() const { return _world->BodyCount(); }
int EngineMatch::Colliders() const { return _world->ColliderCount(); }
int EngineMatch::Joints() const { return _world->JointCount(); }

}  // namespace bench_physics
