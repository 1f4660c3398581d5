/*
 * Connects a component to its object's engine for lookups and timed routines, which need an
 * attached object, and turns changes of the enabled flag into hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine::core {

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Engine& Component::GetEngine() const { return _object->GetEngine(); }
const TimeState& Component::Time() const { return _object->GetEngine().Time(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_object || _destroyed) return;
    if (enabled) {
        // Under an inactive object only the flag changes; activating the object later enables the
        // component.
        if (_object->ActiveInHierarchy()) GetEngine().activateComponent(this);
    } else if (_live) {
        // Cleared before the hook, so a deactivation from inside OnDisable does not call it again.
        // Routines keep running.
        _live = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return _live; }

RoutineHandle Component::StartRoutine(float firstWait, RoutineStep step, TimeKind clock) {
    return GetEngine().StartRoutine(*this, firstWait, std::move(step), clock);
}

RoutineHandle Component::StartRepeating(float interval, std::function<void()> action, TimeKind clock) {
    return StartRoutine(
        interval,
        [interval, action = std::move(action)]() {
            action();
            // The returned interval schedules the next run; a negative one would end the routine
            // after one run.
            return interval;
        },
        clock);
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().StopRoutine(handle); }
void Component::StopAllRoutines() { GetEngine().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return GetEngine().IsRoutineRunning(handle); }

}  // namespace engine::core
