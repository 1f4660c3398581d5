/*
 * Assembles the control layer of a running match: it builds the HUD, adds effects to the camera
 * when the look has one, keeps screen room for the top HUD pieces, then hands the collaborators to
 * a single GameplayManager. The HUD comes first because the framing, the back key and the manager
 * all point into it.
 */
#include "game/scenes/MatchFlow.h"

#include "game/match/flow/GameplayManager.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/hud/MatchBackKey.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/match/teams/UserMovement.h"
#include "game/scenes/ConfirmLayout.h"
#include "game/scenes/MatchUi.h"
#include "game/scenes/ScreenFraming.h"

namespace game::scenes {

match::GameplayManager& BuildMatchFlow(engine::core::Engine& engine, const MatchLook& look,
                                       const MatchParts& parts) {
    match::GameplayUI& hud = BuildMatchHud(engine);
    match::CameraEffects* effects = look.camera ? &AddCameraEffects(*look.camera) : nullptr;
    // Without a camera, or a CameraFraming on it, this step is skipped and the rest of the flow is
    // still built.
    if (auto* framing = look.camera ? look.camera->GetComponent<engine::render::CameraFraming>() : nullptr) {
        // The pitch stays clear of the score bar and the refresh button under it.
        std::vector<engine::core::Ref<engine::ui::RectTransform>> above;
        // Found by object name, so these strings have to match the names given in MatchUi.cpp; a
        // name that is not found is left out of the list.
        for (const char* name : {"ScoreBar", "RefreshButton"})
            if (auto* o = hud.Object().FindChild(name))
                above.emplace_back(o->GetComponent<engine::ui::RectTransform>());
        AddUiWindow(*framing, std::move(above), {});
    }
    auto* back = engine.CreateObject("MatchBackKey").AddComponent<match::MatchBackKey>();
    back->hud = &hud;
    back->confirm = BuildConfirmPanel(engine).panel;
    auto* flow = engine.CreateObject("GameplayManager").AddComponent<match::GameplayManager>();
    flow->playerFormation = parts.playerFormation;
    flow->botFormation = parts.botFormation;
    flow->userMovement = parts.userMovement;
    flow->dummyMovement = parts.dummyMovement;
    flow->powerUpSpawner = parts.powerUpSpawner;
    // Null when the look has no camera.
    flow->cameraEffects = effects;
    flow->ui = &hud;
    return *flow;
}

}  // namespace game::scenes
