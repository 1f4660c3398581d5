/*
 * Plays one pulse on the first SDL haptic device and on each opened game controller, and reports
 * whether any took it.
 */
#include "engine/input/Rumble.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::input {

Rumble::~Rumble() {
    if (_haptic) SDL_HapticClose(_haptic);
}

bool Rumble::Pulse(float strength, float seconds) {
    // Written as negated comparisons so that NaN is refused too.
    if (!_enabled || !(strength > 0.0f) || !(seconds > 0.0f)) return false;
    const float s = std::min(strength, 1.0f);
    // Pulses are capped at two seconds; 0.25 becomes 250 ms.
    const auto ms = static_cast<Uint32>(std::lround(std::min(seconds, 2.0f) * 1000.0f));
    if (!_hapticTried) {
        // Set before trying, so a failed setup is not repeated on every pulse.
        _hapticTried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            _haptic = SDL_HapticOpen(0);
            if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
                SDL_HapticClose(_haptic);
                _haptic = nullptr;
            }
        }
        core::log::Info("vibration: {}", _haptic ? "haptic device" : "game controllers only");
    }
    bool took = _haptic && SDL_HapticRumblePlay(_haptic, s, ms) == 0;
    // Maps to SDL's 16-bit motor range: 0.5 becomes 32768.
    const auto level = static_cast<Uint16>(std::lround(s * 65535.0f));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && SDL_GameControllerRumble(pad, level, level, ms) == 0) took = true;
    }
    return took;
}

}  // namespace engine::input
