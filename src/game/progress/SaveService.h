#pragma once

#include <functional>
#include <string>

namespace game::progress {

class UserStats;

// Moves the progress record between memory and the key-value store.
class SaveService {
public:
    static constexpr const char* userStatsKey = "UserStats";
    // An unreadable stored record is kept under this prefix and the UTC time before anything is
    // saved over it.
    static constexpr const char* unreadablePrefix = "UserStats.unreadable.";

    // Stores the text under "UserStats", synced to the disk. A text that does not read back to the
    // same record is refused (the stored one stays). False when refused or when the store cannot
    // save right now; it then holds the text and tries again with its next write.
    //
    // "progress saved: ..." is logged, and `afterStored` runs, only once this record (or a newer
    // one) is in the file: on the store's writer thread when it has one, so it must be safe there.
    // What a run prints about a change is thus never ahead of the disk.
    bool SaveData(const std::string& playerStatsJson, std::function<void()> afterStored = {});
    // Loads the stored text into the record; a record never stored stays as it is. A stored value
    // that is no text, a text that cannot be read, or one that loads only in part (or not as it was
    // written) is kept first under the unreadable prefix, as it was. Returns that key, or the empty
    // text when nothing had to be kept.
    std::string MapData(UserStats& userStats);
};

}  // namespace game::progress
