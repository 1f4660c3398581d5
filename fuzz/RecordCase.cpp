#include "RecordCase.h"

#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"

namespace fuzzing {

using game::progress::SaveService;
using game::progress::UserStats;

namespace {
// One store for every case: opening SQLite per input would dominate the run. Bound while a case
// runs, so a test's own binding is left as it was.
engine::storage::KeyValueStore& caseStore() {
    static engine::storage::KeyValueStore store;
    return store;
}

struct BindCaseStore {
    BindCaseStore() { engine::storage::prefs::Bind(&caseStore()); }
    ~BindCaseStore() { engine::storage::prefs::Bind(nullptr); }
};
}  // namespace

std::string RunRecordCase(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BindCaseStore bound;

    // Loading: an unreadable text leaves the record exactly as it was.
    UserStats record;
    const std::string start = record.ToJSON();
    const bool loaded = record.FromJSON(text);
    const std::string saved = record.ToJSON();
    if (!loaded && saved != start) return "an unreadable text changed the record";

    // What a load gives, a save writes, and the text reads back as the same record.
    UserStats again;
    if (!again.FromJSON(saved)) return "the saved text of a loaded record cannot be read";
    if (again.ToJSON() != saved) return "the saved text of a loaded record reads back differently";

    // Through the store: the save is accepted and maps back to the same record.
    SaveService service;
    if (!service.SaveData(saved)) return "the save of a loaded record was refused";
    UserStats mapped;
    if (!service.MapData(mapped).empty()) return "a saved record was found unreadable";
    if (mapped.ToJSON() != saved) return "a saved record maps back differently";

    // The raw text as a save: stored only if it reads back to itself.
    engine::storage::prefs::Store().SetString(SaveService::userStatsKey, saved);
    if (service.SaveData(text)) {
        if (engine::storage::prefs::GetString(SaveService::userStatsKey) != text)
            return "an accepted save is not what was stored";
        UserStats check;
        if (!check.FromJSON(text) || check.ToJSON() != text) return "an accepted save does not read back";
    } else if (engine::storage::prefs::GetString(SaveService::userStatsKey) != saved) {
        return "a refused save changed the stored record";
    }
    return {};
}

}  // namespace fuzzing
