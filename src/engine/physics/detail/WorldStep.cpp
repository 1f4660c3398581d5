// The per-step half of WorldState: transforms in, one Bullet step, poses out, then contacts.
// Joints and cloth live here too, since they are stepped with the bodies.

#include <algorithm>

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/LimbJoint.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics::detail {

namespace {
bool staticOrKinematic(const Proxy* p) { return !p || p->kinematic; }
bool parked(const Proxy* p) { return p && p->parked; }
constexpr int kClothPasses = 4;          // position passes over the links per step
constexpr int kSettlingClothPasses = 2;  // while it swings out with nothing near
}  // namespace

// ---------------------------------------------------------------- step

void WorldState::Step(float dt) {
    if (!(dt > 0.0f)) return;
    flush();
    syncFromTransforms(false);
    placeJoints();
    for (Proxy* p : _cloths) sleepIdleCloth(*p);
    _bullet.World().stepSimulation(dt, 0, dt);
    writeBack();
    // A sleeping cloth has not moved since it was last read.
    for (Proxy* p : _cloths) {
        if (p->object->isActive()) readCloth(*p);
    }
    _contacts.Update(_bullet.World());
}

void WorldState::PrepareQuery() {
    flush();
    syncFromTransforms(true);
}

void WorldState::syncFromTransforms(bool forQuery) {
    checkMatrix();
    // Parked bodies (most of a crowd of animated limbs) are passed over without touching them.
    refreshJoined();
    for (std::size_t i = 0; i < _joined.size(); ++i) syncBody(*_joined[i], forQuery);
    for (std::size_t i = 0; i < _statics.size(); ++i) syncStatic(*_statics[i]);
    for (Proxy* p : _cloths) syncCloth(*p);
    sortBodies();
    refreshJoined();
}

void WorldState::syncBody(Proxy& p, bool forQuery) {
    // Out of collision: its pose and layer are taken when it joins again.
    if (p.parked) return;
    core::Transform& t = *p.source;
    const int layer = t.Object().Layer();
    if (layer != p.layer) setLayer(p, layer);
    if (p.compound) syncCompoundChildren(p);
    btRigidBody& body = *p.rigid();
    if (t.Version() != p.version) {
        // Moved by its parents or animation (kinematic), or teleported by game code (dynamic).
        const glm::vec3 pos = t.Position();
        const glm::quat rot = t.Rotation();
        if (!core::IsFinite(pos) || !core::IsFinite(rot)) {
            core::log::Error(
                "Physics: '{}' was given a non-finite position or rotation; kept at its last good pose",
                t.Object().Name());
            const btTransform& w = body.getWorldTransform();
            t.SetPositionAndRotation(ToGlm(w.getOrigin() - w.getBasis() * p.offset), ToGlm(w.getRotation()));
            p.version = t.Version();
            return;
        }
        if (!p.compound && p.colliders.size() == 1 &&
            p.colliders.front()->collider->GetTransform().LossyScale() != p.colliders.front()->shapeScale) {
            rescale(p);
            return;
        }
        btTransform pose = ToBt(pos, rot);
        pose.setOrigin(pose * p.offset);
        body.setWorldTransform(pose);
        if (!p.kinematic) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            p.lastGood = pose;
        }
        if (forQuery || !body.isActive()) _bullet.World().updateSingleAabb(&body);
        p.version = t.Version();
    }
    if (!p.kinematic) p.preVelocity = body.getLinearVelocity();
}

void WorldState::syncCompoundChildren(Proxy& p) {
    auto* compound = static_cast<btCompoundShape*>(p.ownShape.get());
    bool changed = false;
    for (ColliderRec* rec : p.colliders) {
        const core::Transform& ct = rec->collider->GetTransform();
        if (ct.Version() == rec->version) continue;
        if (ct.LossyScale() != rec->shapeScale) {
            rescale(p);
            return;
        }
        compound->updateChildTransform(rec->compoundIndex, childFrame(*rec, *p.source), false);
        rec->version = ct.Version();
        changed = true;
    }
    if (changed) {
        compound->recalculateLocalAabb();
        _bullet.World().updateSingleAabb(p.object.get());
    }
}

void WorldState::syncStatic(Proxy& p) {
    core::Transform& t = *p.source;
    const int layer = t.Object().Layer();
    if (layer != p.layer) setLayer(p, layer);
    if (t.Version() == p.version) return;
    if (p.kind == ProxyKind::BodyTrigger && parked(p.body->_proxy)) return;
    if (t.LossyScale() != p.colliders.front()->shapeScale) {
        rescale(p);
        return;
    }
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();
    p.version = t.Version();
    if (!core::IsFinite(pos) || !core::IsFinite(rot)) {
        core::log::Error(
            "Physics: collider '{}' was given a non-finite position or rotation; left where it was",
            t.Object().Name());
        return;
    }
    btTransform pose = ToBt(pos, rot);
    pose.setOrigin(pose * p.offset);
    p.object->setWorldTransform(pose);
    _bullet.World().updateSingleAabb(p.object.get());
}

void WorldState::rescale(Proxy& p) {
    // The shapes are rebuilt at the new size; Bullet must let go of the old ones first.
    removeFromBullet(p);
    for (ColliderRec* rec : p.colliders) buildShape(*rec);
    if (p.kind == ProxyKind::Body) {
        rebuildBody(p);
        return;
    }
    ColliderRec& rec = *p.colliders.front();
    core::Transform& t = *p.source;
    p.object->setCollisionShape(rec.shape.get());
    p.offset = ToBt(rec.collider->Center() * rec.shapeScale);
    btTransform pose = ToBt(t.Position(), t.Rotation());
    pose.setOrigin(pose * p.offset);
    p.object->setWorldTransform(pose);
    p.version = t.Version();
    addToBullet(p);
}

void WorldState::setLayer(Proxy& p, int layer) {
    p.layer = layer;
    btBroadphaseProxy* h = p.object->getBroadphaseHandle();
    if (!h) return;
    h->m_collisionFilterGroup = filterGroup(p);
    h->m_collisionFilterMask = filterMask(p);
    // A new broadphase proxy: pairs that no longer pass the filter go, the others come back this step.
    _bullet.World().refreshBroadphaseProxy(p.object.get());
}

void WorldState::checkMatrix() {
    const unsigned v = _settings.Matrix().Version();
    if (v == _matrixVersion) return;
    _matrixVersion = v;
    for (auto& p : _proxies) {
        if (p->kind != ProxyKind::Cloth) setLayer(*p, p->layer);
    }
}

void WorldState::writeBack() {
    // Parents first: writing a parent moves its children's transforms, so they are written after it.
    for (Proxy* p : _joined) {
        if (p->kinematic) continue;
        btRigidBody& body = *p->rigid();
        // A body that fell asleep this step still gets its last integration written.
        if (!body.isActive() && body.getWorldTransform() == p->lastGood) continue;
        if (!IsFinite(body.getWorldTransform()) || !IsFinite(body.getLinearVelocity()) ||
            !IsFinite(body.getAngularVelocity())) {
            recover(*p);
        } else {
            p->lastGood = body.getWorldTransform();
        }
        const btTransform& w = p->lastGood;
        core::Transform& t = *p->source;
        t.SetPositionAndRotation(ToGlm(w.getOrigin() - w.getBasis() * p->offset), ToGlm(w.getRotation()));
        p->version = t.Version();
    }
}

void WorldState::recover(Proxy& p) {
    core::log::Error(
        "Physics: '{}' got a non-finite pose or velocity; put back to its last good pose at rest",
        p.source->Object().Name());
    btRigidBody& body = *p.rigid();
    body.setWorldTransform(p.lastGood);
    body.setInterpolationWorldTransform(p.lastGood);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    p.preVelocity.setZero();
    // Bullet switches off bodies whose bounds overflow; this one is good again.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
    // Its contact caches may hold non-finite points: drop them, they are rebuilt next step.
    if (btBroadphaseProxy* h = body.getBroadphaseHandle()) {
        _bullet.World().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            h, &_bullet.Dispatcher());
    }
    _bullet.World().updateSingleAabb(&body);
}

// ---------------------------------------------------------------- joints

void WorldState::AddJoint(CharacterJoint& j) {
    j._world = &_owner;
    _pendingJoints.push_back(&j);
    _jointsToTry = true;
}

void WorldState::RemoveJoint(CharacterJoint& j) {
    j._world = nullptr;
    if (j._rec) {
        destroyJoint(*j._rec, false);
    } else {
        _pendingJoints.erase(std::remove(_pendingJoints.begin(), _pendingJoints.end(), &j),
                             _pendingJoints.end());
    }
}

void WorldState::JointChanged(CharacterJoint& j) {
    if (j._rec) destroyJoint(*j._rec, true);
}

void WorldState::connectPendingJoints() {
    _jointsToTry = false;
    if (_pendingJoints.empty()) return;
    const std::vector<CharacterJoint*> pending = std::move(_pendingJoints);
    _pendingJoints.clear();
    auto ready = [this](RigidBody* b) {
        return b && b->_proxy && b->_world == &_owner && !b->_proxy->shapeDirty;
    };
    for (CharacterJoint* j : pending) {
        RigidBody* a = j->Object().GetComponent<RigidBody>();
        RigidBody* b = j->ConnectedBody();
        if (!ready(a) || (b && !ready(b)) || a == b) {
            _pendingJoints.push_back(j);
            continue;
        }
        connectJoint(*j, *a->_proxy, b ? b->_proxy : nullptr);
    }
}

void WorldState::connectJoint(CharacterJoint& j, Proxy& a, Proxy* b) {
    const CharacterJoint::Settings& s = j._settings;
    if (!j._framesSet) {
        // The rest pose is the pose at the first connection, kept in each object's own frame.
        const core::Transform& ta = *a.source;
        const glm::vec3 anchor = ta.TransformPoint(s.anchor);
        glm::vec3 twist = ta.TransformDirection(s.axis);
        twist = glm::length(twist) > 1e-6f ? glm::normalize(twist) : glm::vec3(1, 0, 0);
        glm::vec3 swing = ta.TransformDirection(s.swingAxis);
        swing -= twist * glm::dot(swing, twist);
        if (glm::length(swing) < 1e-6f) {
            swing = std::abs(twist.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            swing -= twist * glm::dot(swing, twist);
        }
        swing = glm::normalize(swing);
        const glm::quat frame = glm::quat_cast(glm::mat3(twist, swing, glm::cross(twist, swing)));
        const glm::quat invA = glm::inverse(ta.Rotation());
        j._framePosA = invA * (anchor - ta.Position());
        j._frameRotA = invA * frame;
        if (b) {
            const core::Transform& tb = *b->source;
            const glm::quat invB = glm::inverse(tb.Rotation());
            j._framePosB = invB * (anchor - tb.Position());
            j._frameRotB = invB * frame;
        } else {
            j._framePosB = anchor;
            j._frameRotB = frame;
        }
        j._framesSet = true;
    }
    // Frames are given in each body's Bullet frame, which sits at the body's offset.
    auto inBody = [](const Proxy& p, const glm::vec3& pos, const glm::quat& rot) {
        return btTransform(btQuaternion::getIdentity(), -p.offset) * ToBt(pos, rot);
    };
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    rec->a = &a;
    rec->b = b;
    const btTransform frameA = inBody(a, j._framePosA, j._frameRotA);
    if (b) {
        rec->constraint = std::make_unique<LimbJoint>(*a.rigid(), *b->rigid(), frameA,
                                                      inBody(*b, j._framePosB, j._frameRotB));
    } else {
        rec->constraint = std::make_unique<LimbJoint>(*a.rigid(), frameA, ToBt(j._framePosB, j._frameRotB));
    }
    // Swing span 1 turns about the frame's z axis, span 2 about its y axis (= swingAxis). The
    // twist is undefined at a half-turn swing, so limits stop at 170 degrees.
    auto span = [](float deg) { return glm::radians(std::clamp(deg, 0.0f, 170.0f)); };
    rec->constraint->setLimit(span(s.swing2Limit), span(s.swing1Limit), span(s.twistLimit));
    rec->constraint->setEnabled(!(staticOrKinematic(&a) && staticOrKinematic(b)));
    if (s.solverIterations > 0) rec->constraint->setOverrideNumSolverIterations(s.solverIterations);
    rec->slot = _joints.size();
    j._rec = rec.get();
    a.joints.push_back(rec.get());
    if (b) b->joints.push_back(rec.get());
    placeJoint(*rec);
    _joints.push_back(std::move(rec));
}

void WorldState::placeJoint(JointRec& rec) {
    // Bullet's solver must not meet a body that is outside the world: out at once, in before the
    // next step (placeJoints).
    const bool in = !parked(rec.a) && !parked(rec.b);
    if (in == rec.inWorld) return;
    if (in) {
        _jointsToPlace = true;
    } else {
        _bullet.World().removeConstraint(rec.constraint.get());
        rec.inWorld = false;
    }
}

void WorldState::placeJoints() {
    if (!_jointsToPlace) return;
    _jointsToPlace = false;
    // In the order the joints were made, whatever order their bodies came back in: the solver
    // works through them in this order.
    for (auto& rec : _joints) {
        if (rec->inWorld || parked(rec->a) || parked(rec->b)) continue;
        _bullet.World().addConstraint(rec->constraint.get(), !rec->joint->_settings.enableCollision);
        rec->inWorld = true;
    }
}

void WorldState::destroyJoint(JointRec& rec, bool backToPending) {
    if (rec.inWorld) _bullet.World().removeConstraint(rec.constraint.get());
    for (Proxy* p : {rec.a, rec.b}) {
        if (p) p->joints.erase(std::remove(p->joints.begin(), p->joints.end(), &rec), p->joints.end());
    }
    CharacterJoint* j = rec.joint;
    j->_rec = nullptr;
    const std::size_t slot = rec.slot;
    if (slot != _joints.size() - 1) {
        std::swap(_joints[slot], _joints.back());
        _joints[slot]->slot = slot;
    }
    _joints.pop_back();
    if (backToPending) {
        _pendingJoints.push_back(j);
        _jointsToTry = true;
    }
}

void WorldState::releaseJointsOf(const Proxy& p) {
    for (std::size_t i = _joints.size(); i-- > 0;) {
        if (i < _joints.size() && (_joints[i]->a == &p || _joints[i]->b == &p))
            destroyJoint(*_joints[i], true);
    }
}

void WorldState::updateJointStates(const Proxy& p) {
    // In the world's joint order, as a walk over all joints would take them: removing constraints
    // in another order would reorder Bullet's list, and with it the solver.
    std::vector<JointRec*> mine = p.joints;
    std::sort(mine.begin(), mine.end(),
              [](const JointRec* x, const JointRec* y) { return x->slot < y->slot; });
    for (JointRec* rec : mine) {
        JointRec& j = *rec;
        placeJoint(j);
        j.constraint->setEnabled(!(staticOrKinematic(j.a) && staticOrKinematic(j.b)));
    }
}

// ---------------------------------------------------------------- cloth

void WorldState::AddCloth(ClothNet& n) {
    n._world = &_owner;
    _pendingCloths.push_back(&n);
}

void WorldState::RemoveCloth(ClothNet& n) {
    n._world = nullptr;
    if (n._proxy) {
        Proxy* p = n._proxy;
        n._proxy = nullptr;
        destroyProxy(*p);
    } else {
        _pendingCloths.erase(std::remove(_pendingCloths.begin(), _pendingCloths.end(), &n),
                             _pendingCloths.end());
    }
}

void WorldState::ClothSpheresChanged(ClothNet& n) {
    if (n._proxy) refreshClothSpheres(*n._proxy);
}

void WorldState::createCloth(ClothNet& n) {
    const ClothNet::Settings& s = n._settings;
    const int rx = std::max(2, s.resolution.x);
    const int ry = std::max(2, s.resolution.y);
    core::Transform& t = n.GetTransform();
    const glm::vec3 c00(-0.5f * s.size.x, -0.5f * s.size.y, 0.0f);
    const glm::vec3 dx(s.size.x, 0.0f, 0.0f);
    const glm::vec3 dy(0.0f, s.size.y, 0.0f);
    btSoftBody* sb = btSoftBodyHelpers::CreatePatch(
        _bullet.SoftInfo(), ToBt(t.TransformPoint(c00)), ToBt(t.TransformPoint(c00 + dx)),
        ToBt(t.TransformPoint(c00 + dy)), ToBt(t.TransformPoint(c00 + dx + dy)), rx, ry, 0, true);
    Proxy& p = newProxy(ProxyKind::Cloth);
    p.object.reset(sb);
    p.cloth = &n;
    p.source = &t;
    p.version = t.Version();
    p.synced = true;
    p.clothLocal.resize(static_cast<std::size_t>(rx * ry));
    for (int iy = 0; iy < ry; ++iy) {
        for (int ix = 0; ix < rx; ++ix) {
            const float tx = static_cast<float>(ix) / static_cast<float>(rx - 1);
            const float ty = static_cast<float>(iy) / static_cast<float>(ry - 1);
            p.clothLocal[static_cast<std::size_t>(iy * rx + ix)] = c00 + dx * tx + dy * ty;
        }
    }
    sb->setTotalMass(std::max(s.mass, 1e-3f), false);
    for (int iy = 0; iy < ry; ++iy) {
        for (int ix = 0; ix < rx; ++ix) {
            if (n.isPinned(ix, iy)) sb->setMass(iy * rx + ix, 0);
        }
    }
    sb->m_materials[0]->m_kLST = std::clamp(s.stiffness, 0.01f, 1.0f);
    sb->m_cfg.kDP = std::clamp(s.damping, 0.0f, 1.0f);
    sb->m_cfg.kDF = 0.3f;
    sb->m_cfg.piterations = kClothPasses;
    sb->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
    sb->getCollisionShape()->setMargin(0.04f);
    sb->setUserPointer(&p);
    p.listSlot = _cloths.size();
    _cloths.push_back(&p);
    n._proxy = &p;
    refreshClothSpheres(p);
    addToBullet(p);
    readCloth(p);
}

void WorldState::refreshClothSpheres(Proxy& p) {
    std::vector<std::uint32_t> ids;
    for (const auto& ref : p.cloth->_spheres) {
        const SphereCollider* s = ref.Get();
        if (s && s->_rec && s->_world == &_owner) ids.push_back(s->_rec->id);
    }
    std::sort(ids.begin(), ids.end());
    if (ids == p.clothSpheres) return;
    p.clothSpheres = std::move(ids);
    // Pairs are filtered when they are made: a fresh proxy lets the new spheres in.
    if (p.object->getBroadphaseHandle()) _bullet.World().refreshBroadphaseProxy(p.object.get());
}

void WorldState::syncCloth(Proxy& p) {
    const core::Transform& t = *p.source;
    if (t.Version() == p.version) return;
    p.version = t.Version();
    auto* sb = static_cast<btSoftBody*>(p.object.get());
    // Moved pins pull the free nodes after them: the cloth must be simulated again.
    p.clothQuietSteps = 0;
    if (!sb->isActive()) sb->forceActivationState(ACTIVE_TAG);
    for (int i = 0; i < sb->m_nodes.size(); ++i) {
        btSoftBody::Node& node = sb->m_nodes[i];
        if (node.m_im != 0) continue;
        node.m_x = node.m_q = ToBt(t.TransformPoint(p.clothLocal[static_cast<std::size_t>(i)]));
        node.m_v.setZero();
    }
}

void WorldState::sleepIdleCloth(Proxy& p) {
    auto* sb = static_cast<btSoftBody*>(p.object.get());
    // Steps at rest and alone before it sleeps: long enough that a swing has died out.
    constexpr int kQuietSteps = 25;
    constexpr float kRestSpeed = 0.02f;  // m/s, fastest node
    constexpr float kNear = 1.0f;        // m between a sphere and the cloth's box that wakes it
    if (!_settings.clothSleeps) {
        if (!sb->isActive()) sb->forceActivationState(ACTIVE_TAG);
        p.clothQuietSteps = 0;
        return;
    }
    btVector3 lo, hi;
    sb->getAabb(lo, hi);
    bool near = false;
    for (const auto& ref : p.cloth->_spheres) {
        const SphereCollider* s = ref.Get();
        if (!s || !s->_rec || s->_world != &_owner) continue;
        const glm::vec3 c = s->GetTransform().TransformPoint(s->Center());
        const glm::vec3 closest = glm::clamp(c, ToGlm(lo), ToGlm(hi));
        const float reach = s->WorldRadius() + kNear;
        if (glm::dot(c - closest, c - closest) < reach * reach) near = true;
    }
    // Settling with nothing near, half the passes hold the links as well as anyone can see.
    sb->m_cfg.piterations = near ? kClothPasses : kSettlingClothPasses;
    if (near) {
        p.clothQuietSteps = 0;
        if (!sb->isActive()) sb->forceActivationState(ACTIVE_TAG);
        return;
    }
    if (!sb->isActive()) return;
    bool still = true;
    for (int i = 0; i < sb->m_nodes.size() && still; ++i)
        still = sb->m_nodes[i].m_v.length2() < kRestSpeed * kRestSpeed;
    p.clothQuietSteps = still ? p.clothQuietSteps + 1 : 0;
    if (p.clothQuietSteps >= kQuietSteps) sb->forceActivationState(ISLAND_SLEEPING);
}

void WorldState::readCloth(Proxy& p) {
    auto* sb = static_cast<btSoftBody*>(p.object.get());
    auto& out = p.cloth->_vertices;
    out.resize(static_cast<std::size_t>(sb->m_nodes.size()));
    for (int i = 0; i < sb->m_nodes.size(); ++i) out[static_cast<std::size_t>(i)] = ToGlm(sb->m_nodes[i].m_x);
}

}  // namespace engine::physics::detail
