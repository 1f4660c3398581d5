#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/CameraNoise.h"

namespace engine::fx {

// A camera rig: the object carrying the render camera (or its parent) with an optional noise
// channel. Switching rigs is switching which one is active.
class VirtualCamera : public core::Component {
public:
    int priority = 10;

    // The noise channel on the same object; null when the rig has none.
    CameraNoise* Noise() const { return Object().GetComponent<CameraNoise>(); }
};

}  // namespace engine::fx
