/*
 * Runs a list of tweens and writes each interpolated value to a transform, a component or a
 * setter. Starting one appends an Entry and returns a Tween that holds only the tweener and an id;
 * the handle searches for the entry on every call, because the vector may move or shrink. Ending a
 * tween only sets its `dead` flag. Entries are erased at the end of Advance, so killing from a
 * completion callback does not disturb the running loop.
 */
#include "engine/fx/Tweener.h"

#include <algorithm>

#include "engine/core/MathUtil.h"

namespace engine::fx {

// ---------------------------------------------------------------- handle

Tween& Tween::SetLoops(int loops) {
    // Negative counts become -1 and 0 becomes 1, so Advance needs to test only for below zero or a
    // count of at least one.
    if (auto* e = _owner ? _owner->find(_id) : nullptr) e->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}

// Callbacks run only from Advance, so even a zero-length tween can still be given one after its
// creation. A second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* e = _owner ? _owner->find(_id) : nullptr) e->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (auto* e = _owner ? _owner->find(_id) : nullptr) e->dead = true;
}

// The target is checked as well, since an entry whose object is gone is not marked dead until the
// next Advance.
bool Tween::IsActive() const {
    const auto* e = _owner ? _owner->find(_id) : nullptr;
    return e && _owner->targetAlive(*e);
}

// ---------------------------------------------------------------- tweener

Tweener& Tweener::Get() { return core::Engine::Get().Service<Tweener>(); }

// A dead entry counts as not found even before it is erased. The pointer holds only until
// `_tweens` next grows or is erased from.
Tweener::Entry* Tweener::find(std::uint64_t id) {
    for (auto& e : _tweens) {
        if (e.id == id) return e.dead ? nullptr : &e;
    }
    return nullptr;
}

const Tweener::Entry* Tweener::find(std::uint64_t id) const { return const_cast<Tweener*>(this)->find(id); }

// Component and Value entries fill only `component`, the other channels only `object`, so the
// channel decides which reference to ask.
bool Tweener::targetAlive(const Entry& e) const {
    if (e.channel == Channel::Component || e.channel == Channel::Value) return e.component.Alive();
    return e.object.Alive();
}

Tween Tweener::addObjectTween(core::SceneObject& target, Channel channel, const glm::vec3& from,
                              const glm::vec3& to, float duration) {
    Entry e;
    e.id = _nextId++;
    e.channel = channel;
    e.object = &target;
    e.identity = &target;
    e.from = from;
    e.to = to;
    // A negative duration becomes zero, which Advance handles as a loop that ends within one
    // frame.
    e.duration = std::max(0.0f, duration);
    _tweens.push_back(std::move(e));
    return Tween(this, _tweens.back().id);
}

Tween Tweener::addComponentTween(core::Component& c, const glm::vec3& from, const glm::vec3& to,
                                 float duration, ApplyFn applyFn) {
    Entry e;
    e.id = _nextId++;
    e.channel = Channel::Component;
    e.component = &c;
    // The owning object, not the component, so that Kill and CountOf on the object find this tween
    // too.
    e.identity = &c.Object();
    e.from = from;
    e.to = to;
    e.apply = applyFn;
    e.duration = std::max(0.0f, duration);
    _tweens.push_back(std::move(e));
    return Tween(this, _tweens.back().id);
}

Tween Tweener::Move(core::SceneObject& target, const glm::vec3& worldTo, float duration) {
    return addObjectTween(target, Channel::Position, target.GetTransform().Position(), worldTo, duration);
}

Tween Tweener::MoveLocal(core::SceneObject& target, const glm::vec3& localTo, float duration) {
    return addObjectTween(target, Channel::LocalPosition, target.GetTransform().LocalPosition(), localTo,
                          duration);
}

Tween Tweener::Scale(core::SceneObject& target, const glm::vec3& localTo, float duration) {
    return addObjectTween(target, Channel::LocalScale, target.GetTransform().LocalScale(), localTo, duration);
}

// The angle travels in `to.x`; `from` plays no part, as the start is kept in `fromRotation`.
Tween Tweener::Rotate(core::SceneObject& target, const glm::vec3& axis, float degrees, float duration) {
    Tween t = addObjectTween(target, Channel::LocalRotation, glm::vec3(0.0f), glm::vec3(degrees, 0.0f, 0.0f),
                             duration);
    // This is the entry just appended, so nothing may add a tween between the two lines.
    Entry& e = _tweens.back();
    e.fromRotation = target.GetTransform().LocalRotation();
    const float len = glm::length(axis);
    // An axis of almost no length cannot be normalised, so the turn falls back to z.
    e.axis = len > 1e-6f ? axis / len : glm::vec3(0.0f, 0.0f, 1.0f);
    return t;
}

// The number travels in the x part of the vectors; apply hands `v.x` to the setter.
Tween Tweener::Value(core::Component& owner, float from, float to, float duration,
                     std::function<void(float)> setter) {
    Entry e;
    e.id = _nextId++;
    e.channel = Channel::Value;
    e.component = &owner;
    e.identity = &owner.Object();
    e.from = glm::vec3(from, 0.0f, 0.0f);
    e.to = glm::vec3(to, 0.0f, 0.0f);
    e.setter = std::move(setter);
    e.duration = std::max(0.0f, duration);
    _tweens.push_back(std::move(e));
    return Tween(this, _tweens.back().id);
}

void Tweener::apply(Entry& e, float f) {
    // From 2 to 10 at f = 0.25 gives 4.
    const glm::vec3 v = e.from + (e.to - e.from) * f;
    switch (e.channel) {
        case Channel::Position:
            e.object->GetTransform().SetPosition(v);
            break;
        case Channel::LocalPosition:
            e.object->GetTransform().SetLocalPosition(v);
            break;
        case Channel::LocalScale:
            e.object->GetTransform().SetLocalScale(v);
            break;
        case Channel::LocalRotation:
            // Scaling the angle instead of blending two rotations keeps full turns: 720 degrees at
            // f = 0.5 is 360. Multiplying on the right turns about the object's own axis.
            e.object->GetTransform().SetLocalRotation(e.fromRotation * core::AngleAxis(e.to.x * f, e.axis));
            break;
        case Channel::Component:
            e.apply(*e.component, v);
            break;
        case Channel::Value:
            if (e.setter) e.setter(v.x);
            break;
    }
}

void Tweener::Advance(float dt) {
    // Tweens started by callbacks land past `n` and begin with the next frame.
    const std::size_t n = _tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = &_tweens[i];
        if (e->dead) continue;
        // Must come before apply, which dereferences the target.
        if (!targetAlive(*e)) {
            e->dead = true;
            continue;
        }
        e->elapsed += dt;
        if (e->duration <= 0.0f) {
            // Zero length: one loop per frame, so an endless one cannot spin here.
            e->elapsed = 0.0f;
            // With 3 loops, two frames land here with counts 1 and 2, and the third goes on to
            // completion.
            if (e->loops < 0 || ++e->loopsDone < e->loops) {
                apply(*e, 1.0f);
                continue;
            }
        } else {
            // A little slack, so frames that add up to the duration in float land on the end.
            const float slack = e->duration * 1e-5f;
            // The last loop is never subtracted, so its overshoot reaches the completion code
            // below. Duration 1, 3 loops, elapsed 2.5: two passes leave 0.5 with 2 loops done, and
            // the tween is drawn halfway.
            while (e->elapsed + slack >= e->duration && (e->loops < 0 || e->loopsDone + 1 < e->loops)) {
                // The slack can let a loop end slightly early, which would leave a negative time.
                e->elapsed = std::max(0.0f, e->elapsed - e->duration);
                ++e->loopsDone;
            }
            if (e->elapsed + slack < e->duration) {
                apply(*e, e->elapsed / e->duration);
                continue;
            }
        }
        apply(*e, 1.0f);
        // Set before the callback, which then already sees this tween as ended.
        e->dead = true;
        if (e->onComplete) {
            // Moved to a local so the function outlives a reallocation of the entries while it
            // runs.
            auto callback = std::move(e->onComplete);
            e->onComplete = nullptr;
            callback();  // may add tweens and move the vector; `e` is not used after this
        }
    }
    _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](const Entry& e) { return e.dead; }),
                  _tweens.end());
}

// Returns how many tweens it ended; those already dead are not counted again.
int Tweener::Kill(const core::SceneObject& target) {
    int killed = 0;
    for (auto& e : _tweens) {
        if (!e.dead && e.identity == &target) {
            e.dead = true;
            ++killed;
        }
    }
    return killed;
}

int Tweener::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [this](const Entry& e) { return !e.dead && targetAlive(e); }));
}

int Tweener::CountOf(const core::SceneObject& target) const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [&](const Entry& e) {
        return !e.dead && e.identity == &target && targetAlive(e);
    }));
}

}  // namespace engine::fx
