#include "game/progress/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/foundation/Toast.h"
#include "game/progress/UserStats.h"

namespace game::progress {

namespace log = engine::core::log;

void GameManager::Awake() {
    if (_isSet) return;
    _isSet = true;
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    _saveService.MapData(*_userStats);
    // What is in memory now is what the store holds (or the starting record): nothing to save yet.
    _savedText = _userStats->ToJSON();
    tellIfNotSaving();
}

void GameManager::Update() {
    tellIfNotSaving();
    _sinceCheck += GetEngine().Time().unscaledDeltaTime;
    if (_sinceCheck < settleSeconds) return;
    _sinceCheck = 0.0f;
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    // Screens and the match save their own changes; this catches whatever they left.
    const std::string now = _userStats->ToJSON();
    if (now != _savedText && now != engine::storage::prefs::GetString(progress::SaveService::userStatsKey)) {
        saveData();
    }
    _savedText = now;
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    saveData();
    // The app may be killed in the background: wait until the writer has it in the file.
    waitForStore();
}

void GameManager::OnApplicationQuit() {
    saveData();
    waitForStore();
}

void GameManager::waitForStore() {
    engine::storage::prefs::Store().WaitForWrites();
    tellIfNotSaving();
}

void GameManager::saveData() {
    if (!_userStats) _userStats = &progress::UserStats::Instance();
    _savedText = _userStats->ToJSON();
    // A failed save stays with the store, which tries it again with its next write; a refused one
    // waits for the record to change.
    _saveService.SaveData(_savedText);
    tellIfNotSaving();
}

void GameManager::tellIfNotSaving() {
    auto& store = engine::storage::prefs::Store();
    if (store.Recreated() > _toldMadeAgain) {
        if (engine::core::Engine* engine = engine::core::Engine::Current()) {
            _toldMadeAgain = store.Recreated();
            log::Warning("told the player: {}", madeAgainText);
            foundation::Toast::Show(*engine, madeAgainText);
        }
    }
    if (_toldNotSaving) return;
    if (store.Saving()) return;
    engine::core::Engine* engine = engine::core::Engine::Current();
    if (!engine) return;
    _toldNotSaving = true;
    const char* text = store.IsStandIn() ? inMemoryText : cannotSaveText;
    log::Warning("told the player: {}", text);
    foundation::Toast::Show(*engine, text);
}

}  // namespace game::progress
