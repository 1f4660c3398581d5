#include "game/scenes/MatchFlow.h"

#include "game/match/CameraEffects.h"
#include "game/match/CollectablePowerUpSpawner.h"
#include "game/match/DummyFormationMovement.h"
#include "game/match/GameplayManager.h"
#include "game/match/GameplayUI.h"
#include "game/match/PlayFormationController.h"
#include "game/match/UserMovement.h"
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
