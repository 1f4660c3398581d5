#include "game/progress/SaveService.h"

#include "engine/storage/KeyValueStore.h"
#include "game/progress/UserStats.h"

namespace game::progress {

void SaveService::SaveData(const std::string& playerStatsJson) {
    engine::storage::prefs::SetString(userStatsKey, playerStatsJson);
}

void SaveService::MapData(UserStats& userStats) {
    userStats.FromJSON(engine::storage::prefs::GetString(userStatsKey, ""));
}

}  // namespace game::progress
