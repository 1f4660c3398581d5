#pragma once

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"

namespace engine::render {

// What producers other than mesh renderers want drawn this frame. The UI and particles fill it
// during the frame; the renderer (or, headless, the app) draws and clears it once per frame.
class FrameDrawing : public core::Service {
public:
    // Data only: the renderer reads and clears it.
    explicit FrameDrawing(core::Engine&) : Service(core::FramePhase::Draw) {}

    DrawList2D ui;                      // screen space, after the 3-D scene
    BillboardList billboards;           // world space, blended
    DrawList2D overlay;                 // immediate-mode labels (Overlay), drawn last, above the UI
    glm::vec4 overlayColor{1.0f};       // the overlay's current colour, like a global GUI colour
    glm::ivec2 drawableSize{540, 960};  // pixels; set by the app from the window (or the headless size)
    // False when no renderer draws (a headless run): producers leave their lists and looks alone.
    bool drawn = true;

    void Clear() {
        ui.Clear();
        billboards.Clear();
        overlay.Clear();
    }
};

}  // namespace engine::render
