#pragma once

#include "engine/core/Engine.h"
#include "game/scenes/MatchLayout.h"
#include "game/scenes/SceneLooks.h"

namespace game::match {
class GameplayManager;
}

namespace game::scenes {

// The match flow on top of the match's play: the HUD, the camera effects on the match camera and
// the GameplayManager wired to both formations, their drivers, the spawner, the HUD and the camera.
match::GameplayManager& BuildMatchFlow(engine::core::Engine& engine, const MatchLook& look,
                                       const MatchParts& parts);

}  // namespace game::scenes
