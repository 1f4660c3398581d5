/*
 * Sets a camera's noise gain to full when a shake starts, then lowers it each update in proportion
 * to the time left.
 */
#include "game/match/hud/CameraEffects.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game::match {

void CameraEffects::Awake() {
    camera = Object().GetComponent<engine::fx::VirtualCamera>();
    if (auto* cam = camera.Get()) cameraNoise = cam->Noise();
}

void CameraEffects::Shake() {
    setGain(shakePower);
    // Calling this during a shake restarts it at full length rather than adding time.
    _shakeTime = shakeTime;
    isShaking = true;
}

void CameraEffects::ShowConfette() {
    if (auto* fx = confettiEffect.Get()) fx->Play();
}

void CameraEffects::Update() {
    if (!isShaking) return;
    _shakeTime -= Time().deltaTime;
    if (_shakeTime <= 0.0f) {
        setGain(0.0f);
        isShaking = false;
        return;
    }
    // With shakeTime 2 and 0.5 s left the fraction is 0.25, so shakePower 2 gives gain 0.5.
    const float fraction = shakeTime > 0.0f ? std::clamp(_shakeTime / shakeTime, 0.0f, 1.0f) : 0.0f;
    setGain(shakePower * fraction);
}

void CameraEffects::setGain(float gain) {
    if (auto* noise = cameraNoise.Get()) noise->amplitudeGain = gain;
}

}  // namespace game::match
