#include "game/foundation/GUI_FPS.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace game::foundation {

void GUI_FPS::Awake() {
    // The overlay's colour is set by the overlay label itself when it is drawn (black).
}

void GUI_FPS::Update() { Sample(Time().unscaledDeltaTime); }

void GUI_FPS::Sample(float frameSeconds) {
    deltaTime += (frameSeconds - deltaTime) * 0.1f;
    const float rate = deltaTime > 0.0f ? 1.0f / deltaTime : INFINITY;
    if (rate > 200.0f) {
        fps = "Fps: --";
    } else {
        fps = "Fps: " + std::to_string(static_cast<int>(std::ceil(rate)));
    }
}

}  // namespace game::foundation
