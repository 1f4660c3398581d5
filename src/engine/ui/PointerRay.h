#pragma once

#include "engine/render/Camera.h"

namespace engine::ui {

// The ray from `camera` through the primary pointer's position on the drawable, the way the
// world side (drag and drop) picks things under the finger. False without a camera.
bool PointerRay(const render::Camera* camera, render::Ray& out);
// Same for the main camera.
bool MainCameraPointerRay(render::Ray& out);

}  // namespace engine::ui
