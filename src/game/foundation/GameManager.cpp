/*
 * Connects the user statistics to the save service: the first Awake maps saved data onto them, and
 * each pause or quit writes them out as JSON.
 */
#include "game/foundation/GameManager.h"

#include "game/progress/UserStats.h"

namespace game::foundation {

void GameManager::Awake() {
    if (_isSet) return;
    _isSet = true;
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    _saveService.MapData(*_userStats);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) saveData();
}

void GameManager::OnApplicationQuit() { saveData(); }

void GameManager::saveData() {
    // Looked up here too, so saving does not depend on Awake having run.
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    _saveService.SaveData(_userStats->ToJSON());
}

}  // namespace game::foundation
