#pragma once

// Contact begin/end events, derived after each step by diffing the step's touching collider pairs
// against the previous step's, for solid and trigger contacts alike.
//
// Events are built completely (objects, points) before the first handler runs, so handlers may
// deactivate or destroy anything. A collider that leaves the world mid-contact sends its end events
// at once (TakeEnds + Dispatch); begin events still waiting for it in a batch being dispatched are
// dropped, so every delivered begin is matched by exactly one end on the same side.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Contact.h"

class btPersistentManifold;

namespace engine::core {
class SceneObject;
}

namespace engine::physics {
class Collider;
}

namespace engine::physics::detail {

class DynamicsWorld;
struct ColliderRec;

class ContactTracker {
public:
    struct Entry {
        bool enter = true;
        bool trigger = false;
        bool cancelled = false;
        std::uint64_t key = 0;
        std::uint32_t selfId = 0;
        std::uint32_t otherId = 0;
        Collider* self = nullptr;
        Collider* other = nullptr;
        core::SceneObject* selfObject = nullptr;
        core::SceneObject* bodyObject = nullptr;  // the body's object when it is not selfObject
        core::SceneObject* otherObject = nullptr;
        glm::vec3 relativeVelocity{0.0f};
        std::uint32_t firstPoint = 0;
        std::uint32_t pointCount = 0;
    };
    struct Batch {
        std::vector<Entry> entries;
        std::vector<core::ContactPoint> points;
        std::size_t cursor = 0;
        void Clear() {
            entries.clear();
            points.clear();
            cursor = 0;
        }
    };

    // Reads the touching pairs of the step that just ran and sends the events.
    void Update(DynamicsWorld& world);
    // Removes every pair of `rec`, adding end events for the sides that had their begin.
    void TakeEnds(const ColliderRec& rec, Batch& out);
    void Dispatch(Batch& batch);
    // Forgets every pair without events (the world is going away).
    void Clear() { _pairs.clear(); }

    int PairCount() const { return static_cast<int>(_pairs.size()); }

private:
    struct Touch {
        std::uint64_t key;
        ColliderRec* lo;  // lower id
        ColliderRec* hi;
        const btPersistentManifold* manifold;
        bool predictive;
    };
    struct Pair {
        std::uint64_t key;
        ColliderRec* lo;
        ColliderRec* hi;
        bool announcedLo;
        bool announcedHi;
    };

    void addManifold(const btPersistentManifold* m, bool predictive);
    void push(ColliderRec* a, ColliderRec* b, const btPersistentManifold* m, bool predictive);
    static Entry makeEntry(const Batch& batch, const ColliderRec& self, const ColliderRec& other,
                           std::uint64_t key, bool enter);
    void addEnter(Batch& batch, const Touch& t, bool loSide);
    void addExit(Batch& batch, const Pair& p, bool loSide);
    void deliver(Batch& batch, std::size_t index);
    Pair* findPair(std::uint64_t key);

    std::vector<Pair> _pairs;  // sorted by key
    std::vector<Pair> _next;
    std::vector<Touch> _touches;
    std::vector<std::size_t> _fresh;  // indices into _touches that began this step
    Batch _stepBatch;
    std::vector<Batch*> _active;  // batches being dispatched, outermost first
};

}  // namespace engine::physics::detail
