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
    // The float average settles a few ulps short of a steady frame time; without a little slack
    // a steady 60 Hz would read 61 and exactly 200 would read "--".
    const float slack = rate * 1e-4f;
    if (rate - slack > 200.0f) {
        fps = "Fps: --";
    } else {
        fps = "Fps: " + std::to_string(static_cast<int>(std::ceil(rate - slack)));
    }
}

}  // namespace game::foundation
