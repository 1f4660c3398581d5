/*
 * Builds a recorded match scene directly out of Bullet objects and advances it in single 0.02 s
 * steps, adding up the time spent in stepSimulation. The constructor makes rigid bodies first,
 * then joints that link them, then cloths, in the order of the scene's own lists, so a scene index
 * also addresses the vectors in Impl. On each step the scene animates its node tree, world
 * matrices are recomputed from it, rigs are switched between animated and limp, kinematic bodies
 * are posed, and after the step the ball and cloth positions are copied out. The scene passed to
 * Step must have the same layout as the one given to the constructor.
 */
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
// Bullet takes x, y, z, w, while glm's own constructor puts w first, so the order here matters.
btQuaternion bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// The length of a basis column is the scale on that axis: a node scaled by 2 on x has a first
// column of length 2. Signs are lost, so a mirrored axis reads as a positive scale.
glm::vec3 scaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
// Dividing each column by its length leaves a pure rotation for quat_cast, which expects unit
// columns. This needs a non-zero scale on all three axes.
glm::quat rotationOf(const glm::mat4& m) {
    const glm::vec3 s = scaleOf(m);
    return glm::quat_cast(glm::mat3(glm::vec3(m[0]) / s.x, glm::vec3(m[1]) / s.y, glm::vec3(m[2]) / s.z));
}
// A node's pose without its scale.
btTransform poseOf(const glm::mat4& m) { return btTransform(bt(rotationOf(m)), bt(glm::vec3(m[3]))); }

// Layer filter as any game on Bullet needs it: own layer as group, matrix row as mask; static pairs
// are skipped; cloth only meets the ball.
struct Filter : btOverlapFilterCallback {
    // Set once the bodies exist and before the cloths are added, so cloth pairs are judged with
    // the ball known.
    const btCollisionObject* ball = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool s0 = o0->getInternalType() == btCollisionObject::CO_SOFT_BODY;
        const bool s1 = o1->getInternalType() == btCollisionObject::CO_SOFT_BODY;
        // Decided ahead of the layer test because the cloths are added with group 0 and mask 0,
        // which that test would reject against everything. Cloth against cloth is refused here
        // too.
        if (s0 || s1) return !(s0 && s1) && (o0 == ball || o1 == ball);
        // Both directions must agree. A body on layer 3 has group 8, so the other body's mask
        // needs bit 8 and this body's mask needs the other's group bit.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        // This looks at the static flag alone, so the kinematic flag by itself does not stop a
        // pair.
        return !(o0->isStaticObject() && o1->isStaticObject());
    }
};

}  // namespace

// The member order is the lifetime order. The world is built after the dispatcher, broadphase,
// solver and configuration it points to and is destroyed before them; joints go before bodies, and
// bodies before the shapes they use.
struct BareMatch::Impl {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    // A rigid body does not own its shape, so the shapes are kept here, one per scene body.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // per scene body
    std::vector<btTransform> offsets;                  // node frame to body frame
    // Kept because a body that left the world needs its group and mask again when it is added
    // back.
    std::vector<int> groups, masks;
    // The scene mass, stored for kinematic bodies as well: setDynamic needs it when a limb falls.
    std::vector<float> masses;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;  // per scene joint
    // Owned through plain pointers and deleted in the destructor after leaving the world.
    std::vector<btSoftBody*> cloths;
    std::vector<std::vector<glm::vec3>> clothVertices;
    std::vector<glm::mat4> nodeWorld;
    // Lists the bodies that were kinematic at construction. It does not change when a limb falls;
    // limp says which of them to pass over.
    std::vector<int> kinematic;  // scene body indices
    std::vector<bool> limp;      // per scene body
    btRigidBody* ball = nullptr;

    // One forward pass is enough because a parent has a lower index than its children, so its
    // matrix is ready when a child needs it. A tree stored in another order would read stale or
    // empty parents.
    void computeWorld(const MatchScene& s) {
        nodeWorld.resize(s.nodes.size());
        for (std::size_t i = 0; i < s.nodes.size(); ++i) {
            const Node& n = s.nodes[i];
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.localPos) * glm::mat4_cast(n.localRot) *
                                    glm::scale(glm::mat4(1.0f), n.localScale);
            nodeWorld[i] = n.parent >= 0 ? nodeWorld[static_cast<std::size_t>(n.parent)] * local : local;
        }
    }

    // Straightforward Bullet: a body that changes between kinematic and dynamic leaves the world
    // and comes back with its new mass.
    void setDynamic(std::size_t i, bool dynamic) {
        btRigidBody& b = *bodies[i];
        world.removeRigidBody(&b);
        // Zero inertia together with zero mass makes the body immovable to the solver. The real
        // inertia is worked out from the shape just for the dynamic case.
        btVector3 inertia(0, 0, 0);
        if (dynamic) b.getCollisionShape()->calculateLocalInertia(masses[i], inertia);
        b.setMassProps(dynamic ? masses[i] : 0, inertia);
        int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(flags);
        // setMassProps changes the local inertia; this carries it over to the world tensor at the
        // present orientation.
        b.updateInertiaTensor();
        // Bullet derives a kinematic body's velocity from its change of pose. Clearing it lets a
        // limb begin its fall from rest.
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Mass and flags must be final by now: adding hands world gravity to bodies that are
        // neither static nor kinematic, and Bullet stores it as a force computed from the mass.
        world.addRigidBody(&b, groups[i], masks[i]);
        // Forcing is needed because the ordinary setter refuses to leave DISABLE_DEACTIVATION, the
        // state a kinematic limb is in before it falls.
        b.forceActivationState(dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        limp[i] = dynamic;
    }

    // Constraints leave before the bodies they refer to, and everything is out of the world before
    // the members are destroyed.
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
    // Soft bodies read gravity from this separate structure, so setting the world's gravity alone
    // would leave the cloths with Bullet's default.
    m.world.getWorldInfo().m_gravity = g;
    // Bounding boxes are refreshed for active objects only, which spares the sleeping static
    // bodies.
    m.world.setForceUpdateAllAabbs(false);
    // Lets contacts predicted ahead of a fast body still bounce it.
    m.world.setApplySpeculativeContactRestitution(true);
    // Installed before the first body is added, since adding one can already create pairs.
    m.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m.filter);
    m.computeWorld(s);
    const engine::physics::LayerCollisionMatrix& matrix = engine::physics::Layers::Registered().matrix;

    for (const Body& b : s.bodies) {
        const glm::mat4& w = m.nodeWorld[static_cast<std::size_t>(b.node)];
        const glm::vec3 scale = scaleOf(w);
        btCollisionShape* shape = nullptr;
        switch (b.shape.kind) {
            case ShapeKind::Box: {
                // Bullet wants half extents. A flat box of size 10 x 0 x 5 at scale 1 becomes 5 x
                // 0.0001 x 2.5 rather than having no thickness.
                const glm::vec3 h = glm::max(0.5f * b.shape.size * scale, glm::vec3(1e-4f));
                auto* box = new btBoxShape(bt(h));
                // The margin is taken from inside the box, so it has to stay below the thinnest
                // half extent. A half extent of 0.02 gives a margin of 0.01; from 0.08 upwards it
                // is 0.04.
                box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                shape = box;
                break;
            }
            case ShapeKind::Sphere:
                shape = new btSphereShape(b.shape.radius * std::max({scale.x, scale.y, scale.z}));
                break;
            case ShapeKind::Capsule: {
                // The larger scale across the axis sets the radius. Bullet measures a capsule's
                // height between the centres of its caps, so both radii come off: height 2 and
                // radius 0.5 give 1, while height 0.6 is raised to 1 first and gives 0, a sphere.
                const int a = b.shape.axis;
                const float r = b.shape.radius * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
                const float h = std::max(b.shape.height * scale[a], 2.0f * r) - 2.0f * r;
                shape = a == 0   ? new btCapsuleShapeX(r, h)
                        : a == 2 ? new btCapsuleShapeZ(r, h)
                                 : new btCapsuleShape(r, h);
                break;
            }
        }
        m.shapes.emplace_back(shape);
        const bool dynamic = b.motion == Motion::Dynamic;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(b.mass, inertia);
        // There is no motion state, so poses are written to the body and read from it directly.
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? b.mass : 0, nullptr, shape, inertia);
        info.m_friction = b.shape.friction;
        info.m_restitution = b.shape.bounciness;
        info.m_linearDamping = b.linearDamping;
        info.m_angularDamping = b.angularDamping;
        auto body = std::make_unique<btRigidBody>(info);
        // The centre is scaled here because poseOf drops the scale: a centre at y = 1 under a
        // scale of 2 lies 2 above the node.
        const btTransform offset(btQuaternion::getIdentity(), bt(b.shape.center * scale));
        body->setWorldTransform(poseOf(w) * offset);
        // Without this, the first step would take a kinematic body's velocity from the jump
        // between the origin and its start pose.
        body->setInterpolationWorldTransform(body->getWorldTransform());
        // Starting from 0 discards the static flag that a zero mass sets at construction, so a
        // kinematic body is not marked static as well.
        int flags = 0;
        if (b.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.shape.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->setSleepingThresholds(0.05f, 0.05f);
        // Swept tests begin once a step moves the body more than half its radius. With radius 0.1
        // that is 0.05 per step, or 2.5 per second at 0.02 s, using a sphere of 0.09.
        if (b.ccd) {
            body->setCcdMotionThreshold(b.shape.radius * 0.5f);
            body->setCcdSweptSphereRadius(b.shape.radius * 0.9f);
        }
        const int group = static_cast<int>(1u << b.layer);
        const int mask = static_cast<int>(matrix.CollisionMask(b.layer));
        m.world.addRigidBody(body.get(), group, mask);
        // Has to follow addRigidBody, which gives the body the world's gravity.
        if (!b.gravity) body->setGravity(btVector3(0, 0, 0));
        if (b.motion == Motion::Static) body->forceActivationState(ISLAND_SLEEPING);
        if (b.motion == Motion::Kinematic) {
            body->forceActivationState(DISABLE_DEACTIVATION);
            // The body is not yet in the list, so the current size is the index it is about to
            // get.
            m.kinematic.push_back(static_cast<int>(m.bodies.size()));
        }
        m.offsets.push_back(offset);
        m.groups.push_back(group);
        m.masks.push_back(mask);
        m.masses.push_back(b.mass);
        m.bodies.push_back(std::move(body));
    }
    m.limp.assign(m.bodies.size(), false);
    m.ball = s.ball >= 0 ? m.bodies[static_cast<std::size_t>(s.ball)].get() : nullptr;
    m.filter.ball = m.ball;

    // Cone-twist joints at each limb's anchor, framed as the engine frames them, disabled while
    // both ends are kinematic.
    for (const Joint& j : s.joints) {
        const Body& b = s.bodies[static_cast<std::size_t>(j.body)];
        const glm::mat4& w = m.nodeWorld[static_cast<std::size_t>(b.node)];
        const glm::quat rot = rotationOf(w);
        const glm::vec3 twist = glm::normalize(rot * j.axis);
        glm::vec3 swing = rot * j.swingAxis;
        // Takes the part along the twist axis out of the swing axis, so the frame has right
        // angles: twist (1,0,0) with swing (1,1,0) gives (0,1,0), and the cross product adds
        // (0,0,1). The two axes must not be parallel.
        swing = glm::normalize(swing - twist * glm::dot(swing, twist));
        const glm::quat frame = glm::quat_cast(glm::mat3(twist, swing, glm::cross(twist, swing)));
        const btTransform frameWorld(bt(frame), bt(glm::vec3(w * glm::vec4(j.anchor, 1.0f))));
        btRigidBody& a = *m.bodies[static_cast<std::size_t>(j.body)];
        // The same world frame is expressed in both bodies' frames, so the pose at construction is
        // the joint's zero angle and the limits count from there.
        const btTransform fa = a.getWorldTransform().inverse() * frameWorld;
        std::unique_ptr<btConeTwistConstraint> c;
        if (j.connected >= 0) {
            btRigidBody& p = *m.bodies[static_cast<std::size_t>(j.connected)];
            c = std::make_unique<btConeTwistConstraint>(a, p, fa,
                                                        p.getWorldTransform().inverse() * frameWorld);
        } else {
            // With no connected body the limb is tied to a fixed point in the world.
            c = std::make_unique<btConeTwistConstraint>(a, fa);
        }
        auto span = [](float deg) { return glm::radians(std::clamp(deg, 0.0f, 170.0f)); };
        // Bullet's first span turns about the frame's z and its second about y, where the swing
        // axis lies, so swing1 limits the turn about the swing axis.
        c->setLimit(span(j.swing2), span(j.swing1), span(j.twist));
        // The flag turns off collision between the two linked bodies, which overlap at the joint.
        m.world.addConstraint(c.get(), true);
        c->setEnabled(b.motion == Motion::Dynamic);
        m.joints.push_back(std::move(c));
    }

    for (const Cloth& c : s.cloths) {
        const glm::mat4& w = m.nodeWorld[static_cast<std::size_t>(c.node)];
        auto corner = [&](float x, float y) {
            return bt(glm::vec3(w * glm::vec4(x * c.size.x, y * c.size.y, 0, 1)));
        };
        // A patch needs two nodes along each side to have an area.
        const int rx = std::max(2, c.resolution.x), ry = std::max(2, c.resolution.y);
        btSoftBody* sb =
            btSoftBodyHelpers::CreatePatch(m.world.getWorldInfo(), corner(-0.5f, -0.5f), corner(0.5f, -0.5f),
                                           corner(-0.5f, 0.5f), corner(0.5f, 0.5f), rx, ry, 0, true);
        // Done before pinning. Afterwards, the whole mass would be spread over the free nodes
        // alone.
        sb->setTotalMass(c.mass, false);
        const std::uint32_t e = c.pinnedEdges;
        for (int iy = 0; iy < ry; ++iy) {
            for (int ix = 0; ix < rx; ++ix) {
                // Nodes run row by row from the low x, low y corner, and a mass of 0 fixes a node
                // in place. The bits mean low y, high y, low x and high x: an edge value of 2 on a
                // 4 x 3 patch pins nodes 8 to 11.
                if (((e & 1u) && iy == 0) || ((e & 2u) && iy == ry - 1) || ((e & 4u) && ix == 0) ||
                    ((e & 8u) && ix == rx - 1))
                    sb->setMass(iy * rx + ix, 0);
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

// Defined here because the unique_ptr needs the complete Impl to delete it.
BareMatch::~BareMatch() = default;

void BareMatch::Step(MatchScene& motion, int step) {
    Impl& m = *_impl;
    StepEvents ev;
    motion.Animate(step, ev);
    m.computeWorld(motion);
    auto switchRig = [&](int rig, bool fall) {
        const Rig& r = motion.rigs[static_cast<std::size_t>(rig)];
        if (r.bodyCollider >= 0) {
            btRigidBody* bc = m.bodies[static_cast<std::size_t>(r.bodyCollider)].get();
            // While the rig lies down, its standing shape is out of the world and cannot be hit.
            // Its pose is still updated through the kinematic list.
            if (fall) {
                m.world.removeRigidBody(bc);
            } else {
                const auto i = static_cast<std::size_t>(r.bodyCollider);
                m.world.addRigidBody(bc, m.groups[i], m.masks[i]);
                bc->forceActivationState(DISABLE_DEACTIVATION);
            }
        }
        for (int b : r.limbs) m.setDynamic(static_cast<std::size_t>(b), fall);
        for (std::size_t j = 0; j < motion.joints.size(); ++j) {
            const Joint& joint = motion.joints[j];
            if (std::find(r.limbs.begin(), r.limbs.end(), joint.body) != r.limbs.end())
                m.joints[j]->setEnabled(fall);
        }
    };
    // Getting up comes before the pose loop and falling after it. A rising limb is no longer limp,
    // so the loop places it in this same step; a falling limb first takes this step's animated
    // pose and drops from there.
    if (ev.stand >= 0) switchRig(ev.stand, false);
    for (int i : m.kinematic) {
        if (m.limp[static_cast<std::size_t>(i)]) continue;
        const Body& b = motion.bodies[static_cast<std::size_t>(i)];
        m.bodies[static_cast<std::size_t>(i)]->setWorldTransform(
            poseOf(m.nodeWorld[static_cast<std::size_t>(b.node)]) * m.offsets[static_cast<std::size_t>(i)]);
    }
    if (ev.fall >= 0) switchRig(ev.fall, true);
    glm::vec3 kick;
    if (m.ball && MatchScene::KickAt(step, kick)) {
        m.ball->applyCentralImpulse(bt(kick));
        // A sleeping ball would keep the impulse without moving, so it is woken.
        m.ball->activate(true);
    }
    const auto t0 = std::chrono::steady_clock::now();
    // Zero substeps makes Bullet take exactly one step of the given length, with no accumulated
    // time and no interpolation.
    m.world.stepSimulation(0.02f, 0, 0.02f);
    physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read back what a game draws: the ball, the fallen limbs and the nets.
    if (m.ball) {
        const btVector3& p = m.ball->getWorldTransform().getOrigin();
        ballPosition = {p.x(), p.y(), p.z()};
    }
    for (std::size_t c = 0; c < m.cloths.size(); ++c) {
        btSoftBody* sb = m.cloths[c];
        for (int i = 0; i < sb->m_nodes.size(); ++i) {
            const btVector3& x = sb->m_nodes[i].m_x;
            m.clothVertices[c][static_cast<std::size_t>(i)] = {x.x(), x.y(), x.z()};
        }
    }
}

}  // namespace bench_physics
