#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/PlayerAnim.h"

namespace game::formation {

// Drives a footballer's animator through its named bool parameters. Lives on the same scene object
// as the animator; until Init has found it, requests are ignored.
class PlayerAnimator : public engine::core::Component {
public:
    engine::core::Ref<engine::anim::Animator> animator;
    PlayerAnim state = PlayerAnim::Idle;  // the animation started or stopped last

    void Init();
    void StartAnim(PlayerAnim anim, bool active);
    void SetTrigger(PlayerAnim anim);
    // Enables the animator when true; disabled, it leaves the limbs to the ragdoll.
    void TurnOff(bool isActive);

private:
    static std::string getBooleanString(PlayerAnim anim);
};

}  // namespace game::formation
