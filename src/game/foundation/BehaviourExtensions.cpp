/*
 * Wraps a callback in a one-shot routine on the owning component and returns its handle.
 */
#include "game/foundation/BehaviourExtensions.h"

namespace game::foundation {

BehaviourExtensions::DelayedAction::DelayedAction(engine::core::Component& owner,
                                                  std::function<void()> action, float delaySeconds)
    : _owner(owner) {
    _handle = _owner.StartRoutine(
        delaySeconds,
        [action = std::move(action)]() {
            if (action) action();
            return engine::core::kRoutineDone;
        },
        engine::core::TimeKind::Real);
}

engine::core::RoutineHandle BehaviourExtensions::Delay(engine::core::Component& owner,
                                                       std::function<void()> action, float delaySeconds) {
    // The helper object is gone once this returns; the routine goes on because its lambda owns the
    // action and captures nothing of the helper.
    return DelayedAction(owner, std::move(action), delaySeconds).Handle();
}

}  // namespace game::foundation
