#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Contact.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::core {

class SceneObject;
class Transform;
class Engine;
struct TimeState;

// A behaviour attached to a scene object. The engine calls the hooks; none of them is required.
//
// Order per object: Awake when created (deferred to the end of a scene or template build, so the
// builder can wire fields first), OnEnable, then Start before its first frame, then FixedUpdate on
// each fixed step, Update and LateUpdate each frame. OnDisable/OnDestroy on the way out.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const TimeState& Time() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Timed routines belong to this component and stop when its object is deactivated or destroyed.
    // The first step runs after `firstWait` seconds on the chosen clock.
    RoutineHandle StartRoutine(float firstWait, RoutineStep step, TimeKind clock = TimeKind::Game);
    // Runs `action` every `interval` seconds of game time, first after one interval.
    RoutineHandle StartRepeating(float interval, std::function<void()> action,
                                 TimeKind clock = TimeKind::Game);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Engine hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark themselves as not overridden, so the engine stops calling them: an
    // override must not call them.
    virtual void FixedUpdate() { _idleHooks |= kIdleFixedUpdate; }
    virtual void Update() { _idleHooks |= kIdleUpdate; }
    virtual void LateUpdate() { _idleHooks |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contact hooks, called during the physics step.
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    virtual void OnTriggerEnter(const Collision& /*c*/) {}
    virtual void OnTriggerExit(const Collision& /*c*/) {}

    bool HasAwoken() const { return _awoken; }

    // Bits a family of components (the UI's) sets on its members, so its walks over every
    // component of a tree need no dynamic_cast; 0 for everything else.
    unsigned char FamilyBits() const { return _familyBits; }

protected:
    void AddFamilyBits(unsigned char bits) { _familyBits = static_cast<unsigned char>(_familyBits | bits); }

private:
    friend class SceneObject;
    friend class Engine;

    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;

    SceneObject* _object = nullptr;
    std::size_t _slot = 0;  // in the engine's component list, kept by the engine
    unsigned char _idleHooks = 0;
    unsigned char _familyBits = 0;  // per-step hooks this component's class leaves at the default
    bool _enabled = true;
    bool _awoken = false;
    bool _awakeQueued = false;
    bool _started = false;
    bool _live = false;  // OnEnable has run without a matching OnDisable
    bool _destroyed = false;
};

}  // namespace engine::core
