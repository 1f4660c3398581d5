// Ray casts and sphere overlaps against a WorldState.

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics::detail {

namespace {

bool passes(const ColliderRec* rec, LayerMask mask, bool includeTriggers) {
    if (!rec) return false;
    if (!includeTriggers && rec->trigger) return false;
    return (mask & Layers::MaskOf(rec->collider->Object().Layer())) != 0;
}

bool queryable(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o->getInternalType() != btCollisionObject::CO_SOFT_BODY && ProxyOf(o) != nullptr;
}

// Layers are checked per collider, so each child of a compound body answers for its own object.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool triggers)
        : ClosestRayResultCallback(from, to), mask(m), includeTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Proxy* p = ProxyOf(r.m_collisionObject);
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = ColliderAt(*p, index);
        if (!passes(rec, mask, includeTriggers)) return m_closestHitFraction;
        hit = rec;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    LayerMask mask;
    bool includeTriggers;
    ColliderRec* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* q, LayerMask m, bool triggers, std::vector<Collider*>& out)
        : query(q), mask(m), includeTriggers(triggers), found(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool otherIs1 = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* w = otherIs1 ? w1 : w0;
        ColliderRec* rec = RecOf(w->getCollisionShape());
        if (!rec) rec = ColliderAt(*ProxyOf(w->getCollisionObject()), otherIs1 ? index1 : index0);
        if (!passes(rec, mask, includeTriggers)) return 0;
        if (std::find(found.begin(), found.end(), rec->collider) == found.end())
            found.push_back(rec->collider);
        return 0;
    }

    const btCollisionObject* query;
    LayerMask mask;
    bool includeTriggers;
    std::vector<Collider*>& found;
};

}  // namespace

std::optional<RaycastHit> WorldState::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask, bool includeTriggers) {
    const float len = glm::length(direction);
    if (!core::IsFinite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f) ||
        mask == 0) {
        return std::nullopt;
    }
    PrepareQuery();
    const float dist = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction / len) * dist;
    RayCallback cb(from, to, mask, includeTriggers);
    _bullet.World().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * dist;
    hit.collider = cb.hit->collider;
    hit.object = &cb.hit->collider->Object();
    hit.rigidBody = cb.hit->body;
    return hit;
}

std::vector<Collider*> WorldState::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                 bool includeTriggers) {
    std::vector<Collider*> found;
    if (!core::IsFinite(center) || !(radius > 0.0f) || !std::isfinite(radius) || mask == 0) return found;
    PrepareQuery();
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&query, mask, includeTriggers, found);
    _bullet.World().contactTest(&query, cb);
    return found;
}

}  // namespace engine::physics::detail
