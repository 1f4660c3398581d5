#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/CameraNoise.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/VirtualCamera.h"

namespace game::match {

// A goal's camera effects: a shake that calms linearly to stillness, and a burst of confetti.
class CameraEffects : public engine::core::Component {
public:
    float shakePower = 2.0f;  // noise gain at the start of a shake
    float shakeTime = 2.0f;   // seconds
    engine::core::Ref<engine::fx::ParticleSystem> confettiEffect;
    engine::core::Ref<engine::fx::VirtualCamera> camera;     // on this object
    engine::core::Ref<engine::fx::CameraNoise> cameraNoise;  // the camera's noise channel

    void Awake() override;
    void Update() override;

    void Shake();
    void ShowConfette();

    bool IsShaking() const { return isShaking; }

private:
    void setGain(float gain);

    float _shakeTime = 0.0f;
    bool isShaking = false;
};

}  // namespace game::match
