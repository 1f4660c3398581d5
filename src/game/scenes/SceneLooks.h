#pragma once

#include "engine/core/Engine.h"
#include "game/art/Pitch.h"

// The scenery of the two scenes, called by their layout functions.
namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

struct MatchLook {
    PitchParts pitch;
    engine::core::SceneObject* camera = nullptr;
    engine::core::SceneObject* sun = nullptr;
    engine::core::SceneObject* stadium = nullptr;
};
// Pitch, goals, boards, the stadium of the player's stadium level around them, sun and camera.
MatchLook BuildMatchLook(engine::core::Engine& engine);

struct MenuLook {
    PitchParts pitch;
    engine::core::SceneObject* stadiums = nullptr;          // one child per stadium level, all inactive
    std::vector<engine::core::SceneObject*> stadiumModels;  // level 1 first
    std::vector<engine::core::SceneObject*> stands;         // the board's 40 stands, column-major from (1, 0)
    engine::core::SceneObject* normalCamera = nullptr;      // active
    engine::core::SceneObject* leagueCamera = nullptr;      // inactive
    engine::core::SceneObject* sun = nullptr;
};
// The menu's pitch, stadium models, the formation board's stands on the player's half and both
// camera rigs. The stadium screen activates one model; until it exists, `showStadium` shows the
// model of the player's stadium level, picked when the scene starts (after the record has loaded).
MenuLook BuildMenuLook(engine::core::Engine& engine, bool showStadium = true);

}  // namespace game::scenes
