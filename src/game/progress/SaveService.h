#pragma once

#include <string>

namespace game::progress {

class UserStats;

// Moves the progress record between memory and the key-value store.
class SaveService {
public:
    static constexpr const char* userStatsKey = "UserStats";

    void SaveData(const std::string& playerStatsJson);
    // Loads the stored text into the record; a record never stored stays as it is.
    void MapData(UserStats& userStats);
};

}  // namespace game::progress
