/*
 * Turns the contact manifolds left by a physics step into begin and end callbacks on scene
 * components. Update collects the touching collider pairs, sorts them by key and merges them with
 * the sorted _pairs of the step before: a pair found only in the old list ends, one found only in
 * the new list begins. The entries go into a batch, which Dispatch walks and deliver hands to the
 * components. A handler can lead back into TakeEnds, so _pairs has to be current before dispatch
 * starts, and _active lets TakeEnds reach begins still waiting.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/Records.h"

namespace engine::physics::detail {

namespace {

constexpr btScalar kTouch = PhysicsWorld::kTouchDistance;

// Close enough, or pushed apart by the solver this step (a body that was stopped just short of the
// surface by Bullet's speculative margin has touched it, and this is the step with its impact speed).
bool touching(const btManifoldPoint& pt, bool predictive) {
    return predictive || pt.getDistance() <= kTouch || pt.m_appliedImpulse > 0;
}

// The lower id fills the high 32 bits: ids 3 and 7 give 3 * 2^32 + 7 = 12884901895. It is widened
// first because shifting a 32-bit value by 32 is undefined.
std::uint64_t pairKey(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t{lo} << 32) | hi; }

// Linear velocity only, and zero for whatever is not a body. The solver has already changed a
// non-kinematic body's live velocity when Update runs, so preVelocity is read instead.
glm::vec3 velocityOf(const ColliderRec& r) {
    const Proxy* p = r.proxy;
    if (!p || p->kind != ProxyKind::Body) return glm::vec3(0.0f);
    return p->kinematic ? ToGlm(p->rigid()->getLinearVelocity()) : ToGlm(p->preVelocity);
}

// Null when the body sits on the collider's own object, so deliver does not call the same
// components twice.
core::SceneObject* bodyObjectOf(const ColliderRec& r) {
    if (!r.body) return nullptr;
    core::SceneObject* b = &r.body->Object();
    return b == &r.collider->Object() ? nullptr : b;
}

}  // namespace

void ContactTracker::push(ColliderRec* a, ColliderRec* b, const btPersistentManifold* m, bool predictive) {
    if (!a || !b || a == b) return;
    // Ordering by id gives a pair the same key whichever way round Bullet stores its two bodies.
    if (a->id > b->id) std::swap(a, b);
    _touches.push_back(Touch{pairKey(a->id, b->id), a, b, m, predictive});
}

void ContactTracker::addManifold(const btPersistentManifold* m, bool predictive) {
    const int n = m->getNumContacts();
    if (n == 0) return;
    const Proxy* p0 = ProxyOf(m->getBody0());
    const Proxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1 || p0->kind == ProxyKind::Cloth || p1->kind == ProxyKind::Cloth) return;
    if (!p0->compound && !p1->compound) {
        if (p0->colliders.empty() || p1->colliders.empty()) return;
        for (int i = 0; i < n; ++i) {
            if (touching(m->getContactPoint(i), predictive)) {
                push(p0->colliders.front(), p1->colliders.front(), m, predictive);
                return;
            }
        }
        return;
    }
    // Compound bodies: one pair per touching child.
    for (int i = 0; i < n; ++i) {
        const btManifoldPoint& pt = m->getContactPoint(i);
        if (!touching(pt, predictive)) continue;
        // Several points on one child push the same pair again; Update removes the repeats.
        push(ColliderAt(*p0, pt.m_index0), ColliderAt(*p1, pt.m_index1), m, predictive);
    }
}

void ContactTracker::Update(DynamicsWorld& world) {
    _touches.clear();
    const auto& predictive = world.PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) addManifold(predictive[i], true);
    btDispatcher* dispatcher = world.getDispatcher();
    const int count = dispatcher->getNumManifolds();
    btPersistentManifold** manifolds = dispatcher->getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) addManifold(manifolds[i], false);
    if (_touches.empty() && _pairs.empty()) return;

    // false sorts before true, so where a pair has both an ordinary and a predictive manifold, the
    // ordinary one comes first and is the one std::unique keeps.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& a, const Touch& b) {
        return a.key < b.key || (a.key == b.key && a.predictive < b.predictive);
    });
    _touches.erase(std::unique(_touches.begin(), _touches.end(),
                               [](const Touch& a, const Touch& b) { return a.key == b.key; }),
                   _touches.end());

    // Merge the sorted lists: ends first, then begins, each in key order.
    _stepBatch.Clear();
    _next.clear();
    _fresh.clear();
    std::size_t i = 0, j = 0;
    // With old keys {5, 9} and touching keys {9, 12}, 5 adds its ends, 9 is carried over with its
    // announced flags, and 12 enters _next unannounced and is noted in _fresh. The smaller key
    // goes first, so _next comes out sorted, as findPair needs.
    while (i < _pairs.size() || j < _touches.size()) {
        if (j == _touches.size() || (i < _pairs.size() && _pairs[i].key < _touches[j].key)) {
            const Pair& gone = _pairs[i++];
            if (gone.announcedLo) addExit(_stepBatch, gone, true);
            if (gone.announcedHi) addExit(_stepBatch, gone, false);
        } else if (i == _pairs.size() || _touches[j].key < _pairs[i].key) {
            const Touch& t = _touches[j];
            _next.push_back(Pair{t.key, t.lo, t.hi, false, false});
            _fresh.push_back(j++);
        } else {
            _next.push_back(_pairs[i++]);
            ++j;
        }
    }
    for (std::size_t f : _fresh) {
        addEnter(_stepBatch, _touches[f], true);
        addEnter(_stepBatch, _touches[f], false);
    }
    // Swapped in before any handler runs: Dispatch looks begins up in _pairs, and a TakeEnds
    // called from a handler must find the new pairs there.
    _pairs.swap(_next);
    if (!_stepBatch.entries.empty()) Dispatch(_stepBatch);
}

// What begin and end events share: who meets whom, and how fast.
ContactTracker::Entry ContactTracker::makeEntry(const Batch& batch, const ColliderRec& self,
                                                const ColliderRec& other, std::uint64_t key, bool enter) {
    Entry e;
    e.enter = enter;
    e.trigger = self.trigger || other.trigger;
    e.key = key;
    e.selfId = self.id;
    e.otherId = other.id;
    e.self = self.collider;
    e.other = other.collider;
    e.selfObject = &self.collider->Object();
    e.bodyObject = bodyObjectOf(self);
    e.otherObject = &other.collider->Object();
    // Seen from self: if self moves at 5 along x towards a resting other, this is -5 along x, and
    // the other side's entry gets +5.
    e.relativeVelocity = velocityOf(other) - velocityOf(self);
    e.firstPoint = static_cast<std::uint32_t>(batch.points.size());
    return e;
}

void ContactTracker::addEnter(Batch& batch, const Touch& t, bool loSide) {
    ColliderRec& self = loSide ? *t.lo : *t.hi;
    ColliderRec& other = loSide ? *t.hi : *t.lo;
    Entry e = makeEntry(batch, self, other, t.key, true);
    if (!e.trigger) {
        const btPersistentManifold* m = t.manifold;
        const Proxy* p0 = ProxyOf(m->getBody0());
        // Bullet's normal points from body 1 to body 0; ours from the other collider to this one.
        const bool selfIsBody0 = p0 == self.proxy;
        const btScalar sign = selfIsBody0 ? 1 : -1;
        // Bullet makes a predictive manifold with the swept rigid body as body 0, which is what
        // allows the cast.
        const btScalar sweptRadius =
            t.predictive ? static_cast<const btRigidBody*>(m->getBody0())->getCcdSweptSphereRadius() : 0;
        for (int i = 0; i < m->getNumContacts(); ++i) {
            const btManifoldPoint& pt = m->getContactPoint(i);
            if (!touching(pt, t.predictive)) continue;
            core::ContactPoint cp;
            // Point B of a swept contact is the sphere's centre at the moment of the hit, so going
            // back along the normal by the radius lands on the surface.
            if (t.predictive) {
                // A swept contact: where the ball will meet the surface within this step.
                cp.point = ToGlm(pt.m_positionWorldOnB - pt.m_normalWorldOnB * sweptRadius);
            } else {
                cp.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
            }
            cp.normal = ToGlm(pt.m_normalWorldOnB * sign);
            cp.separation = static_cast<float>(pt.getDistance());
            batch.points.push_back(cp);
        }
    }
    e.pointCount = static_cast<std::uint32_t>(batch.points.size()) - e.firstPoint;
    batch.entries.push_back(e);
}

void ContactTracker::addExit(Batch& batch, const Pair& p, bool loSide) {
    const ColliderRec& self = loSide ? *p.lo : *p.hi;
    const ColliderRec& other = loSide ? *p.hi : *p.lo;
    batch.entries.push_back(makeEntry(batch, self, other, p.key, false));
}

void ContactTracker::TakeEnds(const ColliderRec& rec, Batch& out) {
    for (std::size_t k = 0; k < _pairs.size();) {
        const Pair& p = _pairs[k];
        if (p.lo == &rec || p.hi == &rec) {
            if (p.announcedLo) addExit(out, p, true);
            if (p.announcedHi) addExit(out, p, false);
            // erase keeps the key order that findPair relies on and moves the next pair into slot
            // k, so k stays put.
            _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    // Begins not yet delivered for this collider will never be: drop them.
    for (Batch* b : _active) {
        // Starting at the cursor includes the entry being delivered right now: cancelling it makes
        // deliver stop before the next component. Queued ends still go out.
        for (std::size_t k = b->cursor; k < b->entries.size(); ++k) {
            Entry& e = b->entries[k];
            if (e.enter && (e.selfId == rec.id || e.otherId == rec.id)) e.cancelled = true;
        }
    }
}

ContactTracker::Pair* ContactTracker::findPair(std::uint64_t key) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return (it != _pairs.end() && it->key == key) ? &*it : nullptr;
}

// Dispatches can nest, since a handler that removes a collider may send that collider's ends in a
// batch of its own; _active is therefore a stack.
void ContactTracker::Dispatch(Batch& batch) {
    _active.push_back(&batch);
    for (batch.cursor = 0; batch.cursor < batch.entries.size(); ++batch.cursor) {
        Entry& e = batch.entries[batch.cursor];
        if (e.cancelled) continue;
        if (e.enter) {
            // The pair is gone if an earlier handler's TakeEnds removed it, and a begin sent now
            // would have no end. The flag is set before delivery so that a collider removed by
            // this begin's own handler still gets its end.
            Pair* p = findPair(e.key);
            if (!p) continue;
            (p->lo->id == e.selfId ? p->announcedLo : p->announcedHi) = true;
        }
        deliver(batch, batch.cursor);
    }
    _active.pop_back();
}

void ContactTracker::deliver(Batch& batch, std::size_t index) {
    core::Collision c;
    {
        const Entry& e = batch.entries[index];
        c.other = e.otherObject;
        c.otherCollider = e.other;
        c.thisCollider = e.self;
        c.relativeVelocity = e.relativeVelocity;
        c.contacts.assign(batch.points.begin() + e.firstPoint,
                          batch.points.begin() + e.firstPoint + e.pointCount);
    }
    core::SceneObject* targets[2] = {batch.entries[index].selfObject, batch.entries[index].bodyObject};
    for (core::SceneObject* target : targets) {
        if (!target) continue;
        // A copy: handlers may add or remove components.
        const std::vector<core::Component*> components = target->GetComponents<core::Component>();
        for (core::Component* comp : components) {
            // Checked before each component, because the previous handler may have removed one of
            // the two colliders; the body's object is then skipped too.
            const Entry& e = batch.entries[index];
            if (e.cancelled) return;
            if (e.trigger) {
                e.enter ? comp->OnTriggerEnter(c) : comp->OnTriggerExit(c);
            } else {
                e.enter ? comp->OnCollisionEnter(c) : comp->OnCollisionExit(c);
            }
        }
    }
}

}  // namespace engine::physics::detail
