/*
 * Builds a picking ray by giving the camera the pointer's position and the drawable's size, both
 * read from engine services during the call; without a camera `out` stays untouched.
 */
#include "engine/ui/PointerRay.h"

#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"

namespace engine::ui {

bool PointerRay(const render::Camera* camera, render::Ray& out) {
    if (!camera) return false;
    auto& engine = camera->GetEngine();
    const glm::vec2 screen(engine.Service<render::FrameDrawing>().drawableSize);
    out = camera->ScreenPointToRay(engine.Service<input::PointerInput>().MousePosition(), screen);
    return true;
}

bool MainCameraPointerRay(render::Ray& out) { return PointerRay(render::Camera::Main(), out); }

}  // namespace engine::ui
