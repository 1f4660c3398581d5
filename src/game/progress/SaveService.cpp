#include "game/progress/SaveService.h"

#include <cstdint>
#include <cstdio>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/progress/UserStats.h"

namespace game::progress {

namespace log = engine::core::log;
namespace prefs = engine::storage::prefs;

namespace {
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }
}  // namespace

bool SaveService::SaveData(const std::string& playerStatsJson, std::function<void()> afterStored) {
    // A text the next start cannot read would cost the player the whole record.
    UserStats probe;
    if (!probe.FromJSON(playerStatsJson) || probe.ToJSON() != playerStatsJson) {
        log::Error(
            "SaveService: the record's text does not read back as the same record; the stored "
            "record is kept");
        return false;
    }
    // The digest lets a test that kills the game tell which record a report was about.
    std::uint32_t digest = 0x811C9DC5u;
    for (const unsigned char c : playerStatsJson) digest = (digest ^ c) * 0x01000193u;
    std::string saved = fmt::format(
        "progress saved: level {}, coins {}, wins {}, draws {}, losses {}, footballers {} (record {:08x})",
        probe.Level, probe.Coins, probe.Wins, probe.Draws, probe.Losses,
        probe.TeamStats->PlayerFormation->size(), digest);
    using Written = engine::storage::KeyValueStore::Written;
    auto onWritten = [saved = std::move(saved), after = std::move(afterStored)](Written w) {
        // A newer record took this one's place: that one reports itself.
        if (w == Written::Stored) log::Info("{}", saved);
        if (after) after();
    };
    return prefs::Store().SetString(userStatsKey, playerStatsJson, /*durable=*/true, std::move(onWritten));
}

std::string SaveService::MapData(UserStats& userStats) {
    using Kind = engine::storage::KeyValueStore::Kind;
    auto& store = prefs::Store();
    const Kind kind = store.KindOf(userStatsKey);
    if (kind == Kind::Missing) return {};
    const std::string text = kind == Kind::Text ? store.GetString(userStatsKey) : std::string();
    int fellBack = 0;
    const bool loaded = kind == Kind::Text && userStats.FromJSON(text, &fellBack);
    if (kind == Kind::Text && !loaded && isBlank(text)) return {};
    // Read whole and as written: nothing to keep.
    if (loaded && fellBack == 0 && userStats.ToJSON() == text) return {};

    // Keep what was stored, of whatever kind: it may be one character from readable, and the next
    // save writes over it.
    std::string key = unreadablePrefix + engine::storage::UtcStamp();
    for (int n = 2; prefs::HasKey(key); ++n)
        key = unreadablePrefix + engine::storage::UtcStamp() + "-" + std::to_string(n);
    store.CopyValue(userStatsKey, key, /*durable=*/true);
    if (loaded) {
        log::Warning(
            "SaveService: parts of the stored record could not be read as stored; the rest is loaded, "
            "the stored text kept as {}",
            key);
        // The store then holds what this run plays on, so the next start reads it as it is.
        SaveData(userStats.ToJSON());
    } else {
        log::Error(
            "SaveService: the stored record cannot be read{}; kept as {} and starting from the record "
            "in memory",
            kind == Kind::Text ? "" : " (it is not a text)", key);
    }
    return key;
}

}  // namespace game::progress
