#include "game/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ScenesManager.h"
#include "game/menu/MenuManager.h"
#include "game/progress/GameSettings.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MatchFlow.h"
#include "game/scenes/MatchLayout.h"
#include "game/scenes/MatchProps.h"
#include "game/scenes/MenuLayout.h"
#include "game/scenes/PitchColliders.h"
#include "game/scenes/SceneLooks.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

void RegisterScenes(engine::core::Engine& engine) {
    foundation::GameLayers::Register();
    RegisterCatalogue(engine);
    engine.SetSceneList({{"Menu", BuildMenuScene}, {"Match", BuildMatchScene}});
}

void StartGame(engine::core::Engine& engine, int chosenScene) {
    foundation::GameSounds::Register(engine);
    progress::GameSettings::Instance().Load(engine);
    // Asking for the menu means the menu: the first start's jump into the tutorial is skipped.
    if (chosenScene == foundation::kMenuSceneIndex && menu::MenuManager::TakeFirstStart())
        engine::core::log::Info("--scene menu: first-start tutorial skipped");
    engine.LoadSceneNow(chosenScene >= 0 ? chosenScene : foundation::kMenuSceneIndex);
}

void BuildMenuScene(engine::core::Scene& scene) {
    auto& engine = scene.GetEngine();
    // The menu plays itself when the run does (--autoplay).
    MenuLayoutOptions options;
    const auto* run = engine.FindObjectOfType<autopilot::AutopilotRun>();
    options.autopilot = run && run->autoplay;
    BuildMenu(engine, options);
}

void BuildMatchScene(engine::core::Scene& scene) {
    auto& engine = scene.GetEngine();
    engine.CreateObject("MatchRoot");
    const MatchLook look = BuildMatchLook(engine);
    AddPitchColliders(look.pitch);
    MatchLayoutOptions options;
    options.starter = false;  // the match flow starts play
    BuildMatchFlow(engine, look, BuildMatchPlay(engine, look, options));
}

}  // namespace game::scenes
