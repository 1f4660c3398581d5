/*
 * Registers the catalogue and the two scenes by name, with the functions that fill them: the menu
 * gets its manager and light, the match its pitch, camera and colliders, and both get an FPS
 * label.
 */
#include "game/content/Scenes.h"

#include "engine/core/Engine.h"
#include "game/content/Catalogue.h"
#include "game/content/PitchColliders.h"
#include "game/content/SceneLooks.h"
#include "game/foundation/GUI_FPS.h"
#include "game/menu/MenuManager.h"

namespace game::content {

void RegisterScenes(engine::core::Engine& engine) {
    RegisterCatalogue(engine);
    // The builders are handed over as functions, not called here.
    engine.SetSceneList({{"Menu", BuildMenuScene}, {"Match", BuildMatchScene}});
}

void BuildMenuScene(engine::core::Scene& scene) {
    auto& engine = scene.GetEngine();
    engine.CreateObject("MenuRoot").AddComponent<menu::MenuManager>();
    BuildMenuLook(engine);
    engine.CreateObject("FpsLabel").AddComponent<foundation::GUI_FPS>();
}

void BuildMatchScene(engine::core::Scene& scene) {
    auto& engine = scene.GetEngine();
    engine.CreateObject("MatchRoot");
    const MatchLook look = BuildMatchLook(engine);
    // Needs the finished pitch, because the colliders are added to its parts.
    AddPitchColliders(look.pitch);
    engine.CreateObject("FpsLabel").AddComponent<foundation::GUI_FPS>();
}

}  // namespace game::content
