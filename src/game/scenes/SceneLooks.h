#pragma once

#include "engine/core/Component.h"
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

// The menu's stadium models, under the "Stadiums" object: a level's model ("Stadium_{level}") is
// built the first time it is shown, so the menu's first frame waits only for the one it shows.
class StadiumModels : public engine::core::Component {
public:
    bool showOfRecord = true;  // on start, show the model of the player's stadium level

    // Shows the model of `level` (clamped to the levels there are), building it on first use, and
    // hides the others. Returns it.
    engine::core::SceneObject& Show(int level);
    // The model shown, or null before the first Show.
    engine::core::SceneObject* Shown() const;
    // Level of the model shown; 0 before the first Show.
    int ShownLevel() const { return _shown; }

    void Start() override;

private:
    std::vector<engine::core::Ref<engine::core::SceneObject>> _models;  // by level - 1; empty until built
    int _shown = 0;
};

// Shows the menu's stadium model of `level` (see StadiumModels::Show); false outside the menu.
bool ShowStadiumModel(engine::core::Engine& engine, int level);

struct MenuLook {
    PitchParts pitch;
    engine::core::SceneObject* stadiums = nullptr;  // the models' parent, with their StadiumModels
    StadiumModels* stadiumModels = nullptr;
    std::vector<engine::core::SceneObject*> stands;     // the board's 40 stands, column-major from (1, 0)
    engine::core::SceneObject* normalCamera = nullptr;  // active
    engine::core::SceneObject* leagueCamera = nullptr;  // inactive
    engine::core::SceneObject* sun = nullptr;
};
// The menu's pitch, stadium models, the formation board's stands on the player's half and both
// camera rigs. The stadium screen shows one model with ShowStadiumModel; until then `showStadium`
// shows the model of the player's stadium level, picked when the scene starts (after the record has
// loaded).
MenuLook BuildMenuLook(engine::core::Engine& engine, bool showStadium = true);

}  // namespace game::scenes
