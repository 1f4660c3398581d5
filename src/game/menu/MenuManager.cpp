/*
 * Starts the menu scene and switches its screens. Awake wires the bar, shows the Team screen and
 * starts the music, and last reads the first-start flag to choose between staying in the menu and
 * running the Play scene. Later tab presses come back through onChangeScreenButton, which keeps
 * the shown screen and the camera in step.
 */
#include "game/menu/MenuManager.h"

#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/GameManager.h"
#include "game/progress/StoreKeys.h"

namespace game::menu {

bool MenuManager::TakeFirstStart() {
    namespace prefs = engine::storage::prefs;
    // Read before the write below: an absent key gives 0 and so true, and afterwards the stored 1
    // gives false.
    const int firstTime = prefs::GetInt(progress::StoreKeys::FirstTime, 0);
    prefs::SetInt(progress::StoreKeys::FirstTime, 1);
    return firstTime == 0;
}

void MenuManager::Awake() {
    progress::GameManager::SceneInstance();
    foundation::ObjectPooler::SceneInstance();

    if (auto* bar = downButtons.Get())
        bar->Init([this](ScreenType s) { onChangeScreenButton(s); }, ScreenType::Team);
    if (auto* s = screens.Get()) s->SetScreen(ScreenType::Team);
    foundation::GameSounds::StartMenuMusic();

    if (TakeFirstStart()) {
        foundation::GameConfig::Instance().SetIsInTutorial(true);
        foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Play);
    } else {
        foundation::GameConfig::Instance().SetIsInTutorial(false);
    }
}

void MenuManager::onChangeScreenButton(ScreenType screen) {
    if (auto* s = screens.Get()) s->SetScreen(screen);
    if (auto* c = cameras.Get()) {
        c->SetCamera(screen == ScreenType::League ? MenuCameraManager::CameraType::League
                                                  : MenuCameraManager::CameraType::Normal);
    }
}

}  // namespace game::menu
