#include "engine/physics/detail/WorldState.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Convert.h"

namespace engine::physics::detail {

namespace {

template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

int depthOf(const core::Transform& t) {
    int d = 0;
    for (const core::Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

WorldState::WorldState(PhysicsWorld& owner, core::Scene& scene)
    : _owner(owner),
      _scene(scene),
      _engine(scene.GetEngine()),
      _settings(scene.GetEngine().Service<PhysicsSettings>()),
      _gravity(_settings.gravity),
      _bullet(ToBt(_settings.gravity)) {
    _matrixVersion = _settings.Matrix().Version();
}

WorldState::~WorldState() {
    // Whatever is still registered belongs to survivors: they wait for the next scene's world.
    _contacts.Clear();
    while (!_joints.empty()) {
        CharacterJoint* j = _joints.back()->joint;
        destroyJoint(*_joints.back(), false);
        j->_world = nullptr;
        _settings.wait(*j);
    }
    for (CharacterJoint* j : _pendingJoints) {
        j->_world = nullptr;
        _settings.wait(*j);
    }
    for (Proxy* p : _cloths) {
        p->cloth->_proxy = nullptr;
        p->cloth->_world = nullptr;
        _settings.wait(*p->cloth);
    }
    for (ClothNet* n : _pendingCloths) {
        n->_world = nullptr;
        _settings.wait(*n);
    }
    for (Proxy* p : _bodies) {
        RigidBody& b = *p->body;
        b._velocity = ToGlm(p->rigid()->getLinearVelocity());
        b._angularVelocity = ToGlm(p->rigid()->getAngularVelocity());
        b._proxy = nullptr;
        b._world = nullptr;
        _settings.wait(b);
    }
    for (RigidBody* b : _pendingBodies) {
        b->_world = nullptr;
        _settings.wait(*b);
    }
    for (auto& rec : _recs) {
        rec->collider->_rec = nullptr;
        rec->collider->_world = nullptr;
        _settings.wait(*rec->collider);
    }
    for (Collider* c : _pendingColliders) {
        c->_world = nullptr;
        _settings.wait(*c);
    }
    // Bullet objects leave the world before they are freed; the world itself goes last.
    for (auto& p : _proxies) removeFromBullet(*p);
    _proxies.clear();
    _recs.clear();
}

void WorldState::AdoptWaiting(PhysicsSettings& settings) {
    for (auto& ref : settings.takeWaiting()) {
        core::Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider*>(c)) {
            AddCollider(*col);
        } else if (auto* rb = dynamic_cast<RigidBody*>(c)) {
            AddBody(*rb);
        } else if (auto* j = dynamic_cast<CharacterJoint*>(c)) {
            AddJoint(*j);
        } else if (auto* n = dynamic_cast<ClothNet*>(c)) {
            AddCloth(*n);
        }
    }
}

void WorldState::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _bullet.SetGravity(ToBt(g));
    for (Proxy* p : _bodies) {
        if (!p->kinematic && p->body->UseGravity()) p->rigid()->setGravity(ToBt(g));
    }
}

// ---------------------------------------------------------------- colliders

void WorldState::AddCollider(Collider& c) {
    c._world = &_owner;
    _pendingColliders.push_back(&c);
}

void WorldState::RemoveCollider(Collider& c, bool sendEvents) {
    c._world = nullptr;
    ColliderRec* rec = c._rec;
    if (!rec) {
        eraseValue(_pendingColliders, &c);
        return;
    }
    ContactTracker::Batch ends;
    _contacts.TakeEnds(*rec, ends);
    detach(*rec);
    eraseValue(_rehome, rec);
    for (Proxy* p : _cloths) eraseValue(p->clothSpheres, rec->id);
    c._rec = nullptr;
    destroyRec(rec);
    // Handlers run last: by now the collider is out of Bullet and out of every list.
    if (sendEvents) _contacts.Dispatch(ends);
}

void WorldState::ColliderShapeChanged(Collider& c) {
    ColliderRec* rec = c._rec;
    if (!rec) return;
    detach(*rec);
    buildShape(*rec);
    if (std::find(_rehome.begin(), _rehome.end(), rec) == _rehome.end()) _rehome.push_back(rec);
}

ColliderRec* WorldState::createRec(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = _nextColliderId++;
    rec->trigger = c.IsTrigger();
    rec->slot = _recs.size();
    buildShape(*rec);
    ColliderRec* raw = rec.get();
    _recs.push_back(std::move(rec));
    c._rec = raw;
    return raw;
}

void WorldState::buildShape(ColliderRec& rec) {
    const glm::vec3 scale = rec.collider->GetTransform().LossyScale();
    _bullet.ForgetShape(rec.shape.get());
    rec.shape.reset(rec.collider->createShape(scale));
    rec.shape->setUserPointer(&rec);
    rec.shapeScale = scale;
    rec.innerRadius = rec.collider->innerRadius(scale);
}

void WorldState::destroyRec(ColliderRec* rec) {
    _bullet.ForgetShape(rec->shape.get());
    const std::size_t slot = rec->slot;
    if (slot != _recs.size() - 1) {
        std::swap(_recs[slot], _recs.back());
        _recs[slot]->slot = slot;
    }
    _recs.pop_back();
}

RigidBody* WorldState::findBody(Collider& c) const {
    for (core::Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (auto& comp : t->Object().Components()) {
            auto* rb = dynamic_cast<RigidBody*>(comp.get());
            if (rb && rb->_proxy && rb->_world == &_owner) return rb;
        }
    }
    return nullptr;
}

void WorldState::attach(ColliderRec& rec) {
    RigidBody* body = findBody(*rec.collider);
    rec.body = body;
    if (body && !rec.trigger) {
        Proxy& p = *body->_proxy;
        p.colliders.push_back(&rec);
        rec.proxy = &p;
        p.shapeDirty = true;  // rebuilt at the end of the flush
    } else {
        createColliderProxy(rec, body ? ProxyKind::BodyTrigger : ProxyKind::Static);
    }
}

void WorldState::detach(ColliderRec& rec) {
    Proxy* p = rec.proxy;
    rec.proxy = nullptr;
    rec.body = nullptr;
    rec.compoundIndex = -1;
    if (!p) return;
    if (p->kind == ProxyKind::Body) {
        eraseValue(p->colliders, &rec);
        // At once: the body's Bullet shape must not keep pointing at this collider's shape.
        rebuildBody(*p);
    } else {
        destroyProxy(*p);
    }
}

void WorldState::claimColliders(RigidBody& b) {
    for (Collider* c : b.Object().GetComponentsInChildren<Collider>(false)) {
        ColliderRec* rec = c->_rec;
        if (!rec || c->_world != &_owner || !rec->proxy || rec->body == &b) continue;
        if (findBody(*c) != &b) continue;
        detach(*rec);
        _rehome.push_back(rec);
    }
}

// ---------------------------------------------------------------- proxies

Proxy& WorldState::newProxy(ProxyKind kind) {
    auto p = std::make_unique<Proxy>();
    p->kind = kind;
    p->slot = _proxies.size();
    Proxy& raw = *p;
    _proxies.push_back(std::move(p));
    return raw;
}

int WorldState::filterGroup(const Proxy& p) const { return static_cast<int>(Layers::MaskOf(p.layer)); }
int WorldState::filterMask(const Proxy& p) const {
    return static_cast<int>(_settings.Matrix().CollisionMask(p.layer));
}

void WorldState::addToBullet(Proxy& p) {
    auto& world = _bullet.World();
    switch (p.kind) {
        case ProxyKind::Body:
            _joinedStale = true;
            p.parked = p.kinematic && !p.body->_settings.collideWhileKinematic;
            if (p.parked) break;
            p.layer = p.source->Object().Layer();
            world.addRigidBody(p.rigid(), filterGroup(p), filterMask(p));
            if (p.kinematic) {
                p.rigid()->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                p.rigid()->forceActivationState(ACTIVE_TAG);
                p.rigid()->activate(true);
            }
            break;
        case ProxyKind::Static:
            world.addRigidBody(p.rigid(), filterGroup(p), filterMask(p));
            // Never simulated; the bridge refreshes its bounds when its transform moves.
            p.object->forceActivationState(ISLAND_SLEEPING);
            break;
        case ProxyKind::BodyTrigger:
            if (p.body && p.body->_proxy && p.body->_proxy->parked) break;
            world.addRigidBody(p.rigid(), filterGroup(p), filterMask(p));
            p.object->forceActivationState(DISABLE_DEACTIVATION);
            break;
        case ProxyKind::Cloth:
            world.addSoftBody(static_cast<btSoftBody*>(p.object.get()), 0, 0);
            break;
    }
}

void WorldState::removeFromBullet(Proxy& p) {
    if (!p.object || !p.object->getBroadphaseHandle()) return;
    auto& world = _bullet.World();
    if (p.kind == ProxyKind::Cloth) {
        world.removeSoftBody(static_cast<btSoftBody*>(p.object.get()));
    } else {
        world.removeCollisionObject(p.object.get());
    }
}

void WorldState::destroyProxy(Proxy& p) {
    removeFromBullet(p);
    _bullet.ForgetShape(p.ownShape.get());
    std::vector<Proxy*>* list = nullptr;
    if (p.kind == ProxyKind::Body) {
        eraseValue(_bodies, &p);
        _joinedStale = true;
    } else {
        list = p.kind == ProxyKind::Cloth ? &_cloths : &_statics;
        const std::size_t s = p.listSlot;
        if (s != list->size() - 1) {
            (*list)[s] = list->back();
            (*list)[s]->listSlot = s;
        }
        list->pop_back();
    }
    const std::size_t slot = p.slot;
    if (slot != _proxies.size() - 1) {
        std::swap(_proxies[slot], _proxies.back());
        _proxies[slot]->slot = slot;
    }
    _proxies.pop_back();
}

void WorldState::createColliderProxy(ColliderRec& rec, ProxyKind kind) {
    Proxy& p = newProxy(kind);
    Collider& c = *rec.collider;
    core::Transform& t = c.GetTransform();
    p.colliders.push_back(&rec);
    p.body = rec.body;
    p.source = &t;
    p.layer = t.Object().Layer();
    p.offset = ToBt(c.Center() * rec.shapeScale);
    // A (massless) rigid body rather than a bare collision object: Bullet's swept-contact bounce only
    // sees rigid bodies, and a wall must be able to bounce a fast ball.
    p.object =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, rec.shape.get()));
    btCollisionObject& o = *p.object;
    o.setUserPointer(&p);
    int flags = kind == ProxyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                          : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.Material().dynamicFriction);
    o.setRestitution(c.Material().bounciness);
    btTransform pose = ToBt(t.Position(), t.Rotation());
    pose.setOrigin(pose * p.offset);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    p.version = t.Version();
    p.synced = true;
    rec.proxy = &p;
    p.listSlot = _statics.size();
    _statics.push_back(&p);
    addToBullet(p);
}

void WorldState::createBodyProxy(RigidBody& b) {
    Proxy& p = newProxy(ProxyKind::Body);
    p.body = &b;
    p.source = &b.GetTransform();
    p.layer = b.Object().Layer();
    p.kinematic = b.IsKinematic();
    // Known before the first build, so trigger colliders made with the body stay out too.
    p.parked = p.kinematic && !b._settings.collideWhileKinematic;
    p.ownShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.ownShape.get());
    p.object = std::make_unique<btRigidBody>(info);
    p.rigid()->setUserPointer(&p);
    // Bullet's defaults (0.8 m/s, 1 rad/s) would put a slowly rolling ball to sleep.
    p.rigid()->setSleepingThresholds(0.05f, 0.05f);
    b.applyPendingTo(*p.rigid());
    p.shapeDirty = true;
    b._proxy = &p;
    _bodies.push_back(&p);
    _bodiesUnsorted = true;
    _joinedStale = true;
}

btTransform WorldState::childFrame(const ColliderRec& rec, const core::Transform& bodyTransform) const {
    const core::Transform& ct = rec.collider->GetTransform();
    const glm::quat bodyRotInv = glm::inverse(bodyTransform.Rotation());
    const glm::vec3 centre = ct.TransformPoint(rec.collider->Center());
    return ToBt(bodyRotInv * (centre - bodyTransform.Position()), bodyRotInv * ct.Rotation());
}

void WorldState::rebuildBody(Proxy& p) {
    btRigidBody& body = *p.rigid();
    RigidBody& rb = *p.body;
    core::Transform& t = rb.GetTransform();
    removeFromBullet(p);

    std::unique_ptr<btCollisionShape> own;
    btCollisionShape* shape = nullptr;
    float inner = 0.0f;
    p.compound = false;
    p.offset = btVector3(0, 0, 0);
    if (p.colliders.size() == 1 && &p.colliders.front()->collider->Object() == &rb.Object()) {
        // The usual case: one collider on the body's own object, used directly.
        ColliderRec& rec = *p.colliders.front();
        shape = rec.shape.get();
        p.offset = ToBt(rec.collider->Center() * rec.shapeScale);
        inner = rec.innerRadius;
        rec.compoundIndex = -1;
    } else if (p.colliders.empty()) {
        own = std::make_unique<btEmptyShape>();
        shape = own.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.colliders.size()));
        inner = 1e30f;
        for (ColliderRec* rec : p.colliders) {
            rec->compoundIndex = compound->getNumChildShapes();
            rec->version = rec->collider->GetTransform().Version();
            compound->addChildShape(childFrame(*rec, t), rec->shape.get());
            inner = std::min(inner, rec->innerRadius);
        }
        p.compound = true;
        shape = compound.get();
        own = std::move(compound);
    }
    body.setCollisionShape(shape);
    _bullet.ForgetShape(p.ownShape.get());
    p.ownShape = std::move(own);

    applyBodySettings(p, inner);
    btTransform pose = ToBt(t.Position(), t.Rotation());
    pose.setOrigin(pose * p.offset);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    rb.applyPendingTurnTo(body);
    p.lastGood = pose;
    p.version = t.Version();
    p.synced = true;
    p.depth = depthOf(t);
    p.shapeDirty = false;
    _bodiesUnsorted = true;
    const bool wasParked = p.parked;
    addToBullet(p);
    if (p.parked != wasParked) parkTriggersOf(p);
    // Joint frames sit in the body's Bullet frame, which may have moved with the shape.
    releaseJointsOf(p);
}

void WorldState::applyBodySettings(Proxy& p, float innerRadius) {
    btRigidBody& body = *p.rigid();
    const RigidBody::Settings& s = p.body->_settings;
    p.kinematic = s.isKinematic;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (p.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        const btScalar mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        if (inertia.isZero()) inertia.setValue(mass, mass, mass);  // a body without shapes still turns
        body.setMassProps(mass, inertia);
    }
    if (p.compound) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // setMassProps(0) marks the body static; the flags set here decide.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(s.linearDamping, s.angularDamping);
    if (s.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const std::uint32_t c = s.constraints;
    body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                   (c & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                    (c & kFreezeRotationZ) ? 0 : 1));
    if (s.continuousCollision && innerRadius > 0) {
        body.setCcdMotionThreshold(innerRadius * 0.5f);
        body.setCcdSweptSphereRadius(innerRadius * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (p.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
}

void WorldState::readdBody(Proxy& p) {
    const bool wasParked = p.parked;
    removeFromBullet(p);
    float inner = 0.0f;
    if (!p.colliders.empty()) {
        inner = 1e30f;
        for (ColliderRec* rec : p.colliders) inner = std::min(inner, rec->innerRadius);
    }
    applyBodySettings(p, inner);
    const bool joins = wasParked && !(p.kinematic && !p.body->_settings.collideWhileKinematic);
    if (joins && scaleChanged(p)) {
        // Resized while out: rebuilt at its size and pose, and in the world again.
        for (ColliderRec* rec : p.colliders) buildShape(*rec);
        rebuildBody(p);
        return;
    }
    // Out of the world it was not kept up with its transform: it joins where the transform is now.
    if (joins) placeFromTransform(p);
    addToBullet(p);
    if (p.parked != wasParked) parkTriggersOf(p);
    updateJointStates(p);
}

bool WorldState::scaleChanged(const Proxy& p) const {
    for (const ColliderRec* rec : p.colliders) {
        if (rec->collider->GetTransform().LossyScale() != rec->shapeScale) return true;
    }
    return false;
}

void WorldState::placeFromTransform(Proxy& p) {
    core::Transform& t = *p.source;
    if (p.compound) {
        auto* compound = static_cast<btCompoundShape*>(p.ownShape.get());
        for (ColliderRec* rec : p.colliders) {
            compound->updateChildTransform(rec->compoundIndex, childFrame(*rec, t), false);
            rec->version = rec->collider->GetTransform().Version();
        }
        compound->recalculateLocalAabb();
    }
    btTransform pose = ToBt(t.Position(), t.Rotation());
    pose.setOrigin(pose * p.offset);
    btRigidBody& body = *p.rigid();
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    p.lastGood = pose;
    p.version = t.Version();
}

void WorldState::parkTriggersOf(Proxy& bodyProxy) {
    for (std::size_t i = 0; i < _statics.size(); ++i) {
        Proxy& q = *_statics[i];
        if (q.kind != ProxyKind::BodyTrigger || q.body != bodyProxy.body) continue;
        if (bodyProxy.parked) {
            removeFromBullet(q);
            continue;
        }
        if (q.object->getBroadphaseHandle()) continue;
        core::Transform& t = *q.source;
        if (t.LossyScale() != q.colliders.front()->shapeScale) {
            rescale(q);  // rebuilt at its size, placed and added
            continue;
        }
        btTransform pose = ToBt(t.Position(), t.Rotation());
        pose.setOrigin(pose * q.offset);
        q.object->setWorldTransform(pose);
        q.object->setInterpolationWorldTransform(pose);
        q.version = t.Version();
        addToBullet(q);
    }
}

// ---------------------------------------------------------------- bodies

void WorldState::AddBody(RigidBody& b) {
    b._world = &_owner;
    _pendingBodies.push_back(&b);
}

void WorldState::RemoveBody(RigidBody& b) {
    b._world = nullptr;
    Proxy* p = b._proxy;
    if (!p) {
        eraseValue(_pendingBodies, &b);
        return;
    }
    // Kept on the component so the body carries on where it was when it comes back.
    b._velocity = ToGlm(p->rigid()->getLinearVelocity());
    b._angularVelocity = ToGlm(p->rigid()->getAngularVelocity());
    releaseJointsOf(*p);
    // Its colliders become static (or join a body further up) at the next flush; their ids stay,
    // so contacts that go on do not begin again.
    for (ColliderRec* rec : p->colliders) {
        rec->proxy = nullptr;
        rec->body = nullptr;
        rec->compoundIndex = -1;
        _rehome.push_back(rec);
    }
    p->colliders.clear();
    for (std::size_t i = 0; i < _statics.size();) {
        Proxy* q = _statics[i];
        if (q->kind == ProxyKind::BodyTrigger && q->body == &b) {
            ColliderRec* rec = q->colliders.front();
            detach(*rec);
            _rehome.push_back(rec);
        } else {
            ++i;
        }
    }
    b._proxy = nullptr;
    destroyProxy(*p);
}

void WorldState::BodySettingsChanged(RigidBody& b) {
    if (b._proxy && !b._proxy->shapeDirty) readdBody(*b._proxy);
}

// ---------------------------------------------------------------- flush

bool WorldState::hasPending() const {
    // Joints waiting for a body that is not there yet keep waiting; they only need another look
    // when bodies come or go, which queues bodies or colliders anyway.
    return !_pendingBodies.empty() || !_pendingColliders.empty() || !_rehome.empty() || _jointsToTry ||
           !_pendingCloths.empty();
}

void WorldState::flush() {
    if (!hasPending()) return;
    const std::vector<RigidBody*> bodies = std::move(_pendingBodies);
    _pendingBodies.clear();
    for (RigidBody* b : bodies) createBodyProxy(*b);
    for (RigidBody* b : bodies) claimColliders(*b);

    const std::vector<Collider*> colliders = std::move(_pendingColliders);
    _pendingColliders.clear();
    for (Collider* c : colliders) _rehome.push_back(createRec(*c));

    const std::vector<ColliderRec*> rehome = std::move(_rehome);
    _rehome.clear();
    for (ColliderRec* rec : rehome) attach(*rec);

    if (!bodies.empty() || !rehome.empty()) {
        for (std::size_t i = 0; i < _bodies.size(); ++i) {
            if (_bodies[i]->shapeDirty) rebuildBody(*_bodies[i]);
        }
    }
    connectPendingJoints();

    const std::vector<ClothNet*> cloths = std::move(_pendingCloths);
    _pendingCloths.clear();
    for (ClothNet* n : cloths) createCloth(*n);
    // New colliders may be spheres a net was told about before they were in the world.
    if (!rehome.empty() || !cloths.empty()) {
        for (Proxy* p : _cloths) refreshClothSpheres(*p);
    }
    sortBodies();
}

void WorldState::sortBodies() {
    if (!_bodiesUnsorted) return;
    std::stable_sort(_bodies.begin(), _bodies.end(),
                     [](const Proxy* a, const Proxy* b) { return a->depth < b->depth; });
    _bodiesUnsorted = false;
    _joinedStale = true;
}

void WorldState::refreshJoined() {
    if (!_joinedStale) return;
    _joined.clear();
    for (Proxy* p : _bodies) {
        if (!p->parked) _joined.push_back(p);
    }
    _joinedStale = false;
}

}  // namespace engine::physics::detail
