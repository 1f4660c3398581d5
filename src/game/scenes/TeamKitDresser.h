#pragma once

#include <functional>

#include "engine/core/SceneObject.h"
#include "game/art/FootballerLook.h"

namespace game::formation {
class TeamKit;
}

namespace game::scenes {

// A limb dresser that dresses in the player's kit and records on `kit`, part by part, the computer's
// colours too, so one template can wear either side's kit.
std::function<void(engine::core::SceneObject&, const art::LimbShape&)> BothKitsDresser(
    formation::TeamKit& kit, int level);

}  // namespace game::scenes
