#include "game/foundation/GUI_FPS.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace game::foundation {

// The overlay's colour is global to the overlay, not to this label.
void GUI_FPS::Awake() { engine::render::Overlay::SetColor({0.0f, 0.0f, 0.0f, 1.0f}); }

void GUI_FPS::Update() {
    Sample(Time().unscaledDeltaTime);
    engine::render::Overlay::Label({20.0f, 20.0f, 300.0f, 100.0f}, fps, 25.0f);
}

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
