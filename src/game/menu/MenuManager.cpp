#include "game/menu/MenuManager.h"

#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"

namespace game::menu {

bool MenuManager::TakeFirstStart() {
    namespace prefs = engine::storage::prefs;
    const int firstTime = prefs::GetInt(progress::StoreKeys::FirstTime, 0);
    prefs::SetInt(progress::StoreKeys::FirstTime, 1);
    return firstTime == 0;
}

void MenuManager::Awake() {
    foundation::GameManager::SceneInstance();
    foundation::ObjectPooler::SceneInstance();

    if (TakeFirstStart()) {
        foundation::GameConfig::Instance().SetIsInTutorial(true);
        foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Play);
    } else {
        foundation::GameConfig::Instance().SetIsInTutorial(false);
    }
}

}  // namespace game::menu
