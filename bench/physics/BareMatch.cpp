#include "BareMatch.h"

#include <algorithm>
#include <chrono>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/LayerTable.h"

namespace bench_physics {

namespace {

btVector3 bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btTransform bt(const glm::mat4& m) {
    const glm::quat q = glm::quat_cast(glm::mat3(m));
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(glm::vec3(m[3])));
}

// Layer filter as any game on Bullet needs it: own layer as group, matrix row as mask; static pairs
// are skipped; cloth only meets the ball.
struct Filter : btOverlapFilterCallback {
    const btCollisionObject* ball = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool s0 = o0->getInternalType() == btCollisionObject::CO_SOFT_BODY;
        const bool s1 = o1->getInternalType() == btCollisionObject::CO_SOFT_BODY;
        if (s0 || s1) return !(s0 && s1) && (o0 == ball || o1 == ball);
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        return !(o0->isStaticObject() && o1->isStaticObject());
    }
};

}  // namespace

struct BareMatch::Impl {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // per scene body
    std::vector<btTransform> offsets;                  // node frame to body frame
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    std::vector<btSoftBody*> cloths;
    std::vector<std::vector<glm::vec3>> clothVertices;
    std::vector<glm::mat4> nodeWorld;
    std::vector<int> kinematic;  // scene body indices
    btRigidBody* ball = nullptr;

    void computeWorld(const MatchScene& s) {
        nodeWorld.resize(s.nodes.size());
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            const Node& n = s.nodes[i];
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.localPos) * glm::mat4_cast(n.localRot);
            nodeWorld[i] = n.parent >= 0 ? nodeWorld[static_cast<std::size_t>(n.parent)] * local : local;
        }
    }

    ~Impl() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (btSoftBody* c : cloths) {
            world.removeSoftBody(c);
            delete c;
        }
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

BareMatch::BareMatch(const MatchScene& s) : _impl(std::make_unique<Impl>()) {
    Impl& m = *_impl;
    const btVector3 g(0, -9.81f, 0);
    m.world.setGravity(g);
    m.world.getWorldInfo().m_gravity = g;
    m.world.setForceUpdateAllAabbs(false);
    m.world.setApplySpeculativeContactRestitution(true);
    m.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m.filter);
    m.computeWorld(s);
    const engine::physics::LayerCollisionMatrix& matrix = engine::physics::Layers::Registered().matrix;

    for (const Body& b : s.bodies) {
        btCollisionShape* shape = nullptr;
        switch (b.shape.kind) {
            case ShapeKind::Box: {
                const glm::vec3 h = 0.5f * b.shape.size;
                auto* box = new btBoxShape(bt(h));
                box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                shape = box;
                break;
            }
            case ShapeKind::Sphere:
                shape = new btSphereShape(b.shape.radius);
                break;
            case ShapeKind::Capsule:
                shape = new btCapsuleShape(b.shape.radius, b.shape.height - 2 * b.shape.radius);
                break;
        }
        m.shapes.emplace_back(shape);
        const bool dynamic = b.motion == Motion::Dynamic;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(b.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? b.mass : 0, nullptr, shape, inertia);
        info.m_friction = b.shape.friction;
        info.m_restitution = b.shape.bounciness;
        info.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        const btTransform offset(btQuaternion::getIdentity(), bt(b.shape.center));
        body->setWorldTransform(bt(m.nodeWorld[static_cast<std::size_t>(b.node)]) * offset);
        body->setInterpolationWorldTransform(body->getWorldTransform());
        int flags = 0;
        if (b.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setSleepingThresholds(0.05f, 0.05f);
        if (b.ccd) {
            body->setCcdMotionThreshold(b.shape.radius * 0.5f);
            body->setCcdSweptSphereRadius(b.shape.radius * 0.9f);
        }
        m.world.addRigidBody(body.get(), static_cast<int>(1u << b.layer),
                             static_cast<int>(matrix.CollisionMask(b.layer)));
        if (b.motion == Motion::Static) body->forceActivationState(ISLAND_SLEEPING);
        if (b.motion == Motion::Kinematic) {
            body->forceActivationState(DISABLE_DEACTIVATION);
            m.kinematic.push_back(static_cast<int>(m.bodies.size()));
        }
        m.offsets.push_back(offset);
        m.bodies.push_back(std::move(body));
    }
    m.ball = m.bodies[static_cast<std::size_t>(s.ball)].get();
    m.filter.ball = m.ball;

    // Cone-twist joints at each limb's origin, twist along the limb, disabled while both are kinematic.
    const glm::mat3 basis(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1));
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        const Body& b = s.bodies[i];
        if (b.jointTo < 0) continue;
        btRigidBody& a = *m.bodies[i];
        btRigidBody& p = *m.bodies[static_cast<std::size_t>(b.jointTo)];
        const glm::mat4 frameWorld = m.nodeWorld[static_cast<std::size_t>(b.node)] * glm::mat4(basis);
        const btTransform fa = a.getWorldTransform().inverse() * bt(frameWorld);
        const btTransform fb = p.getWorldTransform().inverse() * bt(frameWorld);
        auto c = std::make_unique<btConeTwistConstraint>(a, p, fa, fb);
        c->setLimit(glm::radians(45.0f), glm::radians(45.0f), glm::radians(20.0f));
        m.world.addConstraint(c.get(), true);
        c->setEnabled(false);
        m.joints.push_back(std::move(c));
    }

    for (const Cloth& c : s.cloths) {
        const glm::mat4& w = m.nodeWorld[static_cast<std::size_t>(c.node)];
        auto corner = [&](float x, float y) {
            return bt(glm::vec3(w * glm::vec4(x * c.size.x, y * c.size.y, 0, 1)));
        };
        btSoftBody* sb = btSoftBodyHelpers::CreatePatch(
            m.world.getWorldInfo(), corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(-0.5f, 0.5f),
            corner(0.5f, 0.5f), c.resolution.x, c.resolution.y, 0, true);
        sb->setTotalMass(c.mass, false);
        for (int iy = 0; iy < c.resolution.y; ++iy) {
            for (int ix = 0; ix < c.resolution.x; ++ix) {
                if (iy == 0 || iy == c.resolution.y - 1 || ix == 0 || ix == c.resolution.x - 1)
                    sb->setMass(iy * c.resolution.x + ix, 0);
            }
        }
        sb->m_materials[0]->m_kLST = c.stiffness;
        sb->m_cfg.kDP = c.damping;
        sb->m_cfg.kDF = 0.3f;
        sb->m_cfg.piterations = 4;
        sb->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        sb->getCollisionShape()->setMargin(0.04f);
        m.world.addSoftBody(sb, 0, 0);
        m.cloths.push_back(sb);
        m.clothVertices.emplace_back(static_cast<std::size_t>(sb->m_nodes.size()));
    }
}

BareMatch::~BareMatch() = default;

void BareMatch::Step(MatchScene& motion, int step) {
    Impl& m = *_impl;
    motion.Animate(step);
    m.computeWorld(motion);
    for (int i : m.kinematic) {
        const Body& b = motion.bodies[static_cast<std::size_t>(i)];
        m.bodies[static_cast<std::size_t>(i)]->setWorldTransform(
            bt(m.nodeWorld[static_cast<std::size_t>(b.node)]) * m.offsets[static_cast<std::size_t>(i)]);
    }
    glm::vec3 kick;
    if (MatchScene::KickAt(step, kick)) {
        m.ball->applyCentralImpulse(bt(kick));
        m.ball->activate(true);
    }
    const auto t0 = std::chrono::steady_clock::now();
    m.world.stepSimulation(0.02f, 0, 0.02f);
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read back what a game draws: the ball and the nets.
    const btVector3& p = m.ball->getWorldTransform().getOrigin();
    ballPosition = {p.x(), p.y(), p.z()};
    for (std::size_t c = 0; c < m.cloths.size(); ++c) {
        btSoftBody* sb = m.cloths[c];
        for (int i = 0; i < sb->m_nodes.size(); ++i) {
            const btVector3& x = sb->m_nodes[i].m_x;
            m.clothVertices[c][static_cast<std::size_t>(i)] = {x.x(), x.y(), x.z()};
        }
    }
}

}  // namespace bench_physics
