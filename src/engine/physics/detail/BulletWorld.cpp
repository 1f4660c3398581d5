#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Records.h"

namespace engine::physics::detail {

namespace {

const PhysicsMaterial* objectMaterial(const btCollisionObject* o) {
    if (!o) return nullptr;
    const Proxy* p = ProxyOf(o);
    if (!p || p->colliders.empty()) return nullptr;
    return &p->colliders.front()->collider->Material();
}

// Objects without a collider (a body with no shapes, Bullet objects of other code) use Bullet's own
// per-object values, still averaged.
btScalar frictionOf(const btCollisionObject* o) {
    const PhysicsMaterial* m = objectMaterial(o);
    return m ? m->dynamicFriction : (o ? o->getFriction() : btScalar(0));
}
btScalar bouncinessOf(const btCollisionObject* o) {
    const PhysicsMaterial* m = objectMaterial(o);
    // A swept (continuous) step can ask with no object on the other side.
    return m ? m->bounciness : (o ? o->getRestitution() : btScalar(0));
}

// Bullet passes null for a side that is not a rigid body (swept-contact bounce); that side then
// has no say.
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a || !b) return a ? frictionOf(a) : (b ? frictionOf(b) : 0);
    return PhysicsMaterial::Combine(frictionOf(a), frictionOf(b));
}
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a || !b) return a ? bouncinessOf(a) : (b ? bouncinessOf(b) : 0);
    return PhysicsMaterial::Combine(bouncinessOf(a), bouncinessOf(b));
}

// Compound bodies ask per child: the wrapper carries the child shape, whose user pointer is its record.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    auto leaf = [](const btCollisionObjectWrapper* w) -> const PhysicsMaterial* {
        const ColliderRec* rec = RecOf(w->getCollisionShape());
        return rec ? &rec->collider->Material() : objectMaterial(w->getCollisionObject());
    };
    const PhysicsMaterial* m0 = leaf(w0);
    const PhysicsMaterial* m1 = leaf(w1);
    const btScalar f0 = m0 ? m0->dynamicFriction : w0->getCollisionObject()->getFriction();
    const btScalar f1 = m1 ? m1->dynamicFriction : w1->getCollisionObject()->getFriction();
    const btScalar b0 = m0 ? m0->bounciness : w0->getCollisionObject()->getRestitution();
    const btScalar b1 = m1 ? m1->bounciness : w1->getCollisionObject()->getRestitution();
    cp.m_combinedFriction = PhysicsMaterial::Combine(f0, f1);
    cp.m_combinedRestitution = PhysicsMaterial::Combine(b0, b1);
    return true;
}

bool clothAccepts(const btCollisionObject* cloth, const btCollisionObject* other) {
    const Proxy* c = ProxyOf(cloth);
    const Proxy* o = ProxyOf(other);
    if (!c || !o) return false;
    for (std::uint32_t id : c->clothSpheres) {
        for (const ColliderRec* rec : o->colliders) {
            if (rec->id == id) return true;
        }
    }
    return false;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool soft0 = o0->getInternalType() == btCollisionObject::CO_SOFT_BODY;
    const bool soft1 = o1->getInternalType() == btCollisionObject::CO_SOFT_BODY;
    if (soft0 || soft1) {
        if (soft0 && soft1) return false;
        return soft0 ? clothAccepts(o0, o1) : clothAccepts(o1, o0);
    }
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    // Solid kinematic against solid static: neither can move the other, so the pair would only cost
    // a narrow-phase test every step (a character's capsule just above the ground). No events
    // either, as common engines have it; triggers still meet both.
    if (o0->hasContactResponse() && o1->hasContactResponse() &&
        ((o0->isStaticObject() && o1->isKinematicObject()) ||
         (o1->isStaticObject() && o0->isKinematicObject())))
        return false;
    // A body's own triggers never report the body itself, nor do bodies of one pair group meet.
    const Proxy* x0 = ProxyOf(o0);
    const Proxy* x1 = ProxyOf(o1);
    if (!x0 || !x1 || !x0->body || !x1->body) return true;
    if (x0->body == x1->body) return false;
    const int group = x0->body->PairGroup();
    return group == 0 || group != x1->body->PairGroup();
}

void BulletWorld::InstallMaterialCallbacks() {
    gCalculateCombinedFrictionCallback = &combinedFriction;
    gCalculateCombinedRestitutionCallback = &combinedRestitution;
    gContactAddedCallback = &contactAdded;
}

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.6 MiB written
// through when a world is made (the menu's world too). A match keeps far fewer; past its pool
// Bullet takes them from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

BulletWorld::BulletWorld(const btVector3& gravity)
    : _config(poolSizes()), _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_solver, &_config) {
    InstallMaterialCallbacks();
    _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
    // Static objects are moved by the bridge, which refreshes their bounds itself.
    _world.setForceUpdateAllAabbs(false);
    // Bounds stretched along the motion: a block of bodies moving together (a formation) leaves its
    // bounds every step otherwise, and each leaving is a tree update and a query.
    _broadphase.setVelocityPrediction(2.0f);
    // Swept contacts of fast bodies keep their bounce instead of stopping dead at the wall.
    _world.setApplySpeculativeContactRestitution(true);
    SetGravity(gravity);
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(const btVector3& g) {
    _world.setGravity(g);
    _world.getWorldInfo().m_gravity = g;
}

void BulletWorld::ForgetShape(btCollisionShape* shape) {
    if (!shape) return;
    // Cloth meets only its registered spheres (the pair filter), so only a sphere, or a body's
    // compound holding one, can have distance fields; clearing walks every cell of the field.
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != COMPOUND_SHAPE_PROXYTYPE) return;
    _world.getWorldInfo().m_sparsesdf.RemoveReferences(shape);
}

}  // namespace engine::physics::detail
