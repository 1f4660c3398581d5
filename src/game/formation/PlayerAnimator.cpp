/*
 * Translates animation values into animator parameter names and forwards them. Init has to run
 * first, as the other methods do nothing without an animator.
 */
#include "game/formation/PlayerAnimator.h"

#include "engine/core/SceneObject.h"

namespace game::formation {

void PlayerAnimator::Init() { animator = Object().GetComponent<engine::anim::Animator>(); }

// Changes this one parameter and leaves the others as they are, so a caller changing animation
// switches the old one off itself. `state` takes `anim` even when `active` is false.
void PlayerAnimator::StartAnim(PlayerAnim anim, bool active) {
    engine::anim::Animator* a = animator.Get();
    if (!a) return;
    a->SetBool(getBooleanString(anim), active);
    state = anim;
}

// Unlike StartAnim, leaves `state` untouched.
void PlayerAnimator::SetTrigger(PlayerAnim anim) {
    if (engine::anim::Animator* a = animator.Get()) a->SetTrigger(getBooleanString(anim));
}

void PlayerAnimator::TurnOff(bool isActive) {
    if (engine::anim::Animator* a = animator.Get()) a->SetEnabled(isActive);
}

std::string PlayerAnimator::getBooleanString(PlayerAnim anim) {
    switch (anim) {
        case PlayerAnim::Idle:
            return "Idle";
        case PlayerAnim::Running:
            return "Running";
        case PlayerAnim::Happy:
            return "Happy";
        case PlayerAnim::Sad:
            return "Sad";
    }
    // Values outside the enumeration address the parameter with the empty name.
    return "";
}

}  // namespace game::formation
