#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game::foundation {

struct BehaviourExtensions {
    // The pair a Delay call works with: who runs the routine and its handle.
    class DelayedAction {
    public:
        DelayedAction(engine::core::Component& owner, std::function<void()> action, float delaySeconds);
        engine::core::RoutineHandle Handle() const { return _handle; }

    private:
        engine::core::Component& _owner;
        engine::core::RoutineHandle _handle;
    };

    // Runs `action` once after `delaySeconds` of real time (the time scale neither speeds it up
    // nor stops it). Stop it through the handle, e.g. owner.StopRoutine(handle); it is also dropped
    // when the owner's object is deactivated or destroyed.
    static engine::core::RoutineHandle Delay(engine::core::Component& owner, std::function<void()> action,
                                             float delaySeconds);
};

}  // namespace game::foundation
