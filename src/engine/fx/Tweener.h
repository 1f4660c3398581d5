#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine::fx {

class Tweener;

// Names one started tween; configure it right after creation. A handle of a tween that has
// ended (completed, killed, or its object destroyed) is harmless: every call does nothing.
class Tween {
public:
    Tween() = default;

    // Plays the tween `loops` times, each time restarting from the start value; -1 repeats forever.
    Tween& SetLoops(int loops);
    // Runs once after the last loop has reached its end value; never for killed tweens.
    Tween& OnComplete(std::function<void()> callback);
    void Kill();
    bool IsActive() const;

private:
    friend class Tweener;
    Tween(Tweener* owner, std::uint64_t id) : _owner(owner), _id(id) {}
    Tweener* _owner = nullptr;
    std::uint64_t _id = 0;
};

// Runs every tween once per frame on game time, linearly in time (the only curve the game uses).
// Start values are taken when a tween is created. A tween whose object is destroyed ends
// silently; a tween keeps running while its object is inactive.
class Tweener : public core::Service {
public:
    explicit Tweener(core::Engine& engine) : Service(core::FramePhase::TweensAndParticles), _engine(engine) {}

    static Tweener& Get();  // of the current engine

    void Step(float dt) override { Advance(dt); }
    void Advance(float dt);

    Tween Move(core::SceneObject& target, const glm::vec3& worldTo, float duration);
    Tween MoveLocal(core::SceneObject& target, const glm::vec3& localTo, float duration);
    Tween Scale(core::SceneObject& target, const glm::vec3& localTo, float duration);
    // Turns by `degrees` about `axis` in the object's own frame, from its rotation at creation.
    Tween Rotate(core::SceneObject& target, const glm::vec3& axis, float degrees, float duration);
    // Moves a UI rectangle's anchored position (any component with a glm::vec2 `anchoredPosition`).
    template <class Rect>
    Tween MoveAnchored(Rect& rect, const glm::vec2& to, float duration) {
        auto apply = [](core::Component& c, const glm::vec3& v) {
            static_cast<Rect&>(c).anchoredPosition = glm::vec2(v);
        };
        return addComponentTween(rect, glm::vec3(rect.anchoredPosition, 0.0f), glm::vec3(to, 0.0f), duration,
                                 apply);
    }
    // A value from `from` to `to`, handed to `setter` each frame; ends with `owner`.
    Tween Value(core::Component& owner, float from, float to, float duration,
                std::function<void(float)> setter);

    // Ends every tween of `target` (including those of its components) without completing them.
    int Kill(const core::SceneObject& target);

    int ActiveCount() const;
    int CountOf(const core::SceneObject& target) const;

private:
    friend class Tween;
    enum class Channel { Position, LocalPosition, LocalScale, LocalRotation, Component, Value };
    using ApplyFn = void (*)(core::Component&, const glm::vec3&);

    struct Entry {
        std::uint64_t id = 0;
        Channel channel = Channel::Position;
        core::Ref<core::SceneObject> object;
        core::Ref<core::Component> component;
        const core::SceneObject* identity = nullptr;  // for Kill(target), never dereferenced
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 axis{0.0f, 0.0f, 1.0f};
        ApplyFn apply = nullptr;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        float duration = 0.0f;
        float elapsed = 0.0f;
        int loops = 1;  // -1 endless
        int loopsDone = 0;
        bool dead = false;
    };

    Tween addObjectTween(core::SceneObject& target, Channel channel, const glm::vec3& from,
                         const glm::vec3& to, float duration);
    Tween addComponentTween(core::Component& c, const glm::vec3& from, const glm::vec3& to, float duration,
                            ApplyFn apply);
    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    bool targetAlive(const Entry& e) const;
    void apply(Entry& e, float fraction);

    core::Engine& _engine;
    std::vector<Entry> _tweens;  // creation order, so a later tween of the same property wins
    std::uint64_t _nextId = 1;
};

// Short forms on the current engine's tweener.
namespace tween {
inline Tween Move(core::SceneObject& t, const glm::vec3& to, float d) {
    return Tweener::Get().Move(t, to, d);
}
inline Tween MoveLocal(core::SceneObject& t, const glm::vec3& to, float d) {
    return Tweener::Get().MoveLocal(t, to, d);
}
inline Tween Scale(core::SceneObject& t, const glm::vec3& to, float d) {
    return Tweener::Get().Scale(t, to, d);
}
inline Tween Rotate(core::SceneObject& t, const glm::vec3& axis, float deg, float d) {
    return Tweener::Get().Rotate(t, axis, deg, d);
}
template <class Rect>
Tween MoveAnchored(Rect& rect, const glm::vec2& to, float d) {
    return Tweener::Get().MoveAnchored(rect, to, d);
}
inline int Kill(const core::SceneObject& t) { return Tweener::Get().Kill(t); }
}  // namespace tween

}  // namespace engine::fx
