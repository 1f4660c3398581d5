#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game::foundation {

// A frame-rate label. Smooths the frame time with weight 0.1 per frame; the overlay draws `fps`
// at (20, 20) in black, 25 px.
class GUI_FPS : public engine::core::Component {
public:
    std::string fps;
    float deltaTime = 0.0f;

    void Awake() override;
    void Update() override;

    // One smoothing step with a frame of `frameSeconds`; Update calls it with the real frame time.
    void Sample(float frameSeconds);
};

}  // namespace game::foundation
