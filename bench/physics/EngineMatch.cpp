/*
 * Recreates the recorded scene from engine objects and components and drives it with the same
 * motion and kicks as the plain Bullet world, so their costs can be compared. Objects are created
 * first, then bodies and colliders, then joints, which need the bodies, and last the cloth nets,
 * which need the ball's collider. On each step the animated local poses are copied to the
 * transforms around the switching of rigs, and the physics step alone is timed. Scene indices
 * address the object and body lists directly.
 */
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
    // A touch counts once when it begins and once when it ends, for each relay that hears it: two
    // listening objects that meet and part add 4.
    void OnCollisionEnter(const core::Collision&) override { ++_n; }
    void OnCollisionExit(const core::Collision&) override { ++_n; }
    void OnTriggerEnter(const core::Collision&) override { ++_n; }
    void OnTriggerExit(const core::Collision&) override { ++_n; }

private:
    // Shared by the counters of one EngineMatch. The total is declared ahead of the engine there,
    // so it outlives the components that write to it.
    long long& _n;
};

phys::Collider* addCollider(core::SceneObject& o, const Shape& s) {
    // The scene stores a single friction value, read from the collider's dynamic friction, so it
    // is passed twice.
    const phys::PhysicsMaterial m{s.bounciness, s.friction, s.friction};
    switch (s.kind) {
        case ShapeKind::Box:
            return o.AddComponent<phys::BoxCollider>(phys::BoxCollider::Settings{
                .size = s.size, .center = s.center, .isTrigger = s.trigger, .material = m});
        case ShapeKind::Sphere:
            return o.AddComponent<phys::SphereCollider>(phys::SphereCollider::Settings{
                .radius = s.radius, .center = s.center, .isTrigger = s.trigger, .material = m});
        // The axis number came from a cast of the capsule's direction when the scene was read, so
        // casting it back restores the same direction.
        case ShapeKind::Capsule:
            return o.AddComponent<phys::CapsuleCollider>(
                phys::CapsuleCollider::Settings{.radius = s.radius,
                                                .height = s.height,
                                                .direction = static_cast<phys::Axis>(s.axis),
                                                .center = s.center,
                                                .isTrigger = s.trigger,
                                                .material = m});
    }
    return nullptr;
}

}  // namespace

EngineMatch::EngineMatch(const MatchScene& scene, bool savings) : _engine(std::make_unique<core::Engine>()) {
    core::Engine& e = *_engine;
    // One flag controls two savings: sleeping nets here, and below, whether limbs marked for it
    // leave collision while kinematic.
    e.Service<phys::PhysicsSettings>().clothSleeps = savings;
    // Works in one pass because a parent precedes its children in the node list, so its object
    // already exists. The local pose is set once the object has its parent.
    for (const Node& n : scene.nodes) {
        core::SceneObject* parent = n.parent >= 0 ? _objects[static_cast<std::size_t>(n.parent)] : nullptr;
        core::SceneObject& o = e.CreateObject(n.name, parent);
        o.GetTransform().SetLocalPosition(n.localPos);
        o.GetTransform().SetLocalRotation(n.localRot);
        o.GetTransform().SetLocalScale(n.localScale);
        _objects.push_back(&o);
    }
    // Static bodies keep their null entry, so indices still match the scene's list.
    _bodies.assign(scene.bodies.size(), nullptr);
    for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
        const Body& b = scene.bodies[i];
        core::SceneObject& o = *_objects[static_cast<std::size_t>(b.node)];
        o.SetLayer(b.layer);
        if (b.motion != Motion::Static) {
            // Each collider is a scene body of its own, so an object with two colliders comes by
            // twice. The second time reuses the rigid body, and both entries of _bodies then point
            // to it.
            auto* rb = o.GetComponent<phys::RigidBody>();
            if (!rb) {
                rb = o.AddComponent<phys::RigidBody>(
                    phys::RigidBody::Settings{.mass = b.mass,
                                              .linearDamping = b.linearDamping,
                                              .angularDamping = b.angularDamping,
                                              .useGravity = b.gravity,
                                              .isKinematic = b.motion == Motion::Kinematic,
                                              .continuousCollision = b.ccd,
                                              .collideWhileKinematic = !(savings && b.outWhileKinematic)});
            }
            _bodies[i] = rb;
        }
        addCollider(o, b.shape);
        if (b.eventListener) o.AddComponent<Counter>(events);
    }
    // Runs after the body loop because a joint may link to a body that stands later in the list. A
    // connected index of -1 becomes null.
    for (const Joint& j : scene.joints) {
        _objects[static_cast<std::size_t>(scene.bodies[static_cast<std::size_t>(j.body)].node)]
            ->AddComponent<phys::CharacterJoint>(phys::CharacterJoint::Settings{
                .connectedBody = j.connected >= 0 ? _bodies[static_cast<std::size_t>(j.connected)] : nullptr,
                .anchor = j.anchor,
                .axis = j.axis,
                .swingAxis = j.swingAxis,
                .twistLimit = j.twist,
                .swing1Limit = j.swing1,
                .swing2Limit = j.swing2});
    }
    _ball = scene.ball >= 0 ? _bodies[static_cast<std::size_t>(scene.ball)] : nullptr;
    // The nets are told of the ball's sphere and nothing else, the counterpart of the bare world's
    // filter that lets cloth meet just the ball.
    auto* ballSphere = _ball ? _ball->Object().GetComponent<phys::SphereCollider>() : nullptr;
    for (const Cloth& c : scene.cloths) {
        auto* net = _objects[static_cast<std::size_t>(c.node)]->AddComponent<phys::ClothNet>(
            phys::ClothNet::Settings{.size = c.size,
                                     .resolution = c.resolution,
                                     .pinnedEdges = c.pinnedEdges,
                                     .mass = c.mass,
                                     .stiffness = c.stiffness,
                                     .damping = c.damping});
        if (ballSphere) net->AddSphere(ballSphere);
    }
    _world = &phys::PhysicsWorld::For(e);
    // A query completes the registrations now, so the joints take the built pose as the bare
    // world's do.
    _world->OverlapSphere(glm::vec3(0, -1000, 0), 0.01f);
}

EngineMatch::~EngineMatch() = default;

void EngineMatch::Step(MatchScene& motion, int step) {
    StepEvents ev;
    // Refers to a buffer inside the scene that the next Animate call clears and refills.
    const std::vector<int>& moved = motion.Animate(step, ev);
    // Getting up and falling as the ragdoll does it: still limbs, switched together.
    if (ev.stand >= 0) {
        const Rig& r = motion.rigs[static_cast<std::size_t>(ev.stand)];
        // Done ahead of the transform loop so that the limbs are kinematic by the time their rest
        // poses are written.
        for (int b : r.limbs) _bodies[static_cast<std::size_t>(b)]->SetKinematic(true);
        if (r.bodyCollider >= 0) _bodies[static_cast<std::size_t>(r.bodyCollider)]->Object().SetActive(true);
    }
    // Scale is left out because the animation does not change it. A node can be listed twice,
    // which is harmless: its values are already final, so both writes are the same.
    for (int n : moved) {
        const Node& node = motion.nodes[static_cast<std::size_t>(n)];
        core::Transform& t = _objects[static_cast<std::size_t>(n)]->GetTransform();
        t.SetLocalPosition(node.localPos);
        t.SetLocalRotation(node.localRot);
    }
    // Comes after the transform loop, so limbs fall from this step's pose. Their velocities are
    // cleared as in BareMatch::Impl::setDynamic, which keeps the two simulations comparable.
    if (ev.fall >= 0) {
        const Rig& r = motion.rigs[static_cast<std::size_t>(ev.fall)];
        if (r.bodyCollider >= 0) _bodies[static_cast<std::size_t>(r.bodyCollider)]->Object().SetActive(false);
        for (int b : r.limbs) {
            phys::RigidBody* rb = _bodies[static_cast<std::size_t>(b)];
            rb->SetKinematic(false);
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    glm::vec3 kick;
    // The kick depends on the step number alone, so both worlds get it at the same moment.
    if (_ball && MatchScene::KickAt(step, kick)) _ball->AddImpulse(kick);
    const auto t0 = std::chrono::steady_clock::now();
    _world->Step(0.02f);
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Summed rather than averaged: 300 steps with 4 touching pairs each give 1200, to be divided
    // by the number of steps.
    pairSteps += _world->TouchingPairCount();
}

int EngineMatch::Bodies() const { return _world->BodyCount(); }
int EngineMatch::Colliders() const { return _world->ColliderCount(); }
int EngineMatch::Joints() const { return _world->JointCount(); }

}  // namespace bench_physics
