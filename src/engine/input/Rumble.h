#pragma once

#include "engine/core/Engine.h"

struct _SDL_Haptic;

namespace engine::input {

// Short vibration pulses: through SDL's haptic device (a phone's vibrator) and the rumble of every
// game controller. Off until the app enables it (headless runs never do); the haptic system is
// opened on the first pulse. Where nothing can vibrate a pulse does nothing.
class Rumble : public core::Service {
public:
    explicit Rumble(core::Engine&) : Service(core::FramePhase::Input) {}
    ~Rumble() override;

    void Enable() { _enabled = true; }
    bool Enabled() const { return _enabled; }
    // `strength` 0..1. True when some device took it.
    bool Pulse(float strength, float seconds);

private:
    bool _enabled = false;
    bool _hapticTried = false;
    _SDL_Haptic* _haptic = nullptr;
};

}  // namespace engine::input
