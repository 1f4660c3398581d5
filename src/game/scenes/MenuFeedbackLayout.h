#pragma once

#include "engine/core/Engine.h"

namespace game::menu {
class MenuFeedback;
}

namespace game::scenes {

// The menu's feedback: its dust, burst and flash emitters and, under `canvas` (a screen canvas's
// object), the layer the reward's coins fly across. Build it after the panels and the bar, so the
// coins fly over them.
menu::MenuFeedback& BuildMenuFeedback(engine::core::Engine& engine, engine::core::SceneObject& canvas);

}  // namespace game::scenes
