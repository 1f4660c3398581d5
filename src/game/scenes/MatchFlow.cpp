#include "game/scenes/MatchFlow.h"

#include "game/match/flow/GameplayManager.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/match/teams/UserMovement.h"
#include "game/scenes/MatchUi.h"

namespace game::scenes {

match::GameplayManager& BuildMatchFlow(engine::core::Engine& engine, const MatchLook& look,
                                       const MatchParts& parts) {
    match::GameplayUI& hud = BuildMatchHud(engine);
    match::CameraEffects* effects = look.camera ? &AddCameraEffects(*look.camera) : nullptr;
    auto* flow = engine.CreateObject("GameplayManager").AddComponent<match::GameplayManager>();
    flow->playerFormation = parts.playerFormation;
    flow->botFormation = parts.botFormation;
    flow->userMovement = parts.userMovement;
    flow->dummyMovement = parts.dummyMovement;
    flow->powerUpSpawner = parts.powerUpSpawner;
    flow->cameraEffects = effects;
    flow->ui = &hud;
    return *flow;
}

}  // namespace game::scenes
