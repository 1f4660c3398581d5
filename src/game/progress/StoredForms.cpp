/*
 * Converts the progress record to JSON text and back through one form per type. The forms nest as
 * text inside text: the user record holds the team as a string, the team holds its formation as a
 * string, and each slot holds its footballer as a string. Constructors build the inner text first
 * and ToJsonValue wraps it; FromJsonValue takes an inner text over unparsed, and a later step such
 * as ToSlot reads it. A member of the wrong kind keeps its starting value and is counted in the
 * notes, so one bad value does not cost the rest. Two small per-thread caches spare the repeated
 * conversion of unchanged footballers and formations.
 */
#include "game/progress/StoredForms.h"

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/JsonExtensions.h"
#include "game/progress/UserStats.h"

namespace game::progress {

using engine::storage::Json;
using engine::storage::ReadStatus;

namespace log = engine::core::log;

namespace {
// A member read; a number brought into range is worth a warning, a wrong kind keeps `out` as it
// was (the form's starting value).
void readInt(const Json& j, const char* form, const char* name, std::int32_t& out, ReadNotes& notes) {
    // An adjusted number is logged but not counted in `fellBack`; SaveService::MapData can still
    // notice it, as it also compares the record's new text with the stored one.
    const ReadStatus s = engine::storage::ReadInt(j, name, out);
    if (s == ReadStatus::Adjusted)
        log::Warning("{}: stored {} is outside 32 bits; using {}", form, name, out);
    if (s == ReadStatus::Failed) {
        log::Warning("{}: stored {} is not a whole number; using {}", form, name, out);
        ++notes.fellBack;
    }
}

void readFloat(const Json& j, const char* form, const char* name, float& out, ReadNotes& notes) {
    const ReadStatus s = engine::storage::ReadFloat(j, name, out);
    if (s == ReadStatus::Adjusted)
        log::Warning("{}: stored {} is outside the float range; using {}", form, name, out);
    if (s == ReadStatus::Failed) {
        log::Warning("{}: stored {} is not a number; using {}", form, name, out);
        ++notes.fellBack;
    }
}

void readString(const Json& j, const char* form, const char* name, std::string& out, ReadNotes& notes) {
    // On failure `out` is left alone, so the caller's starting value stands.
    if (engine::storage::ReadString(j, name, out) != ReadStatus::Failed) return;
    log::Warning("{}: stored {} is not a text; using its starting value", form, name);
    ++notes.fellBack;
}

// A footballer's stored text depends on its three numbers alone, and a team holds a few kinds of
// footballer many times over; the record is turned into text every second to look for changes, and
// writing out numbers is most of that. Keyed by the numbers' bits, so the text is the one they give.
std::string playerText(const PlayerStats& player) {
    // Bits are compared rather than floats because 0.0 and -0.0 are equal as floats yet are
    // different numbers to write out, and a NaN never equals itself, so it would miss the cache
    // every time.
    struct Key {
        std::uint32_t power, speed;
        std::int32_t level;
        bool operator==(const Key&) const = default;
    };
    constexpr std::size_t kKinds = 32;
    // One list per thread, so no lock is needed.
    thread_local std::vector<std::pair<Key, std::string>> known;
    const Key key{std::bit_cast<std::uint32_t>(player.Power), std::bit_cast<std::uint32_t>(player.Speed),
                  player.Level};
    for (const auto& [k, text] : known) {
        if (k == key) return text;
    }
    // The list is emptied whole when a 33rd kind arrives. Texts are returned by value, so those
    // handed out earlier are unaffected.
    if (known.size() >= kKinds) known.clear();
    known.emplace_back(key, JsonExtensions::ToJson(PlayerStatsDTO(player)));
    return known.back().second;
}
}  // namespace

// ---- PlayerStatsDTO
PlayerStatsDTO::PlayerStatsDTO(const PlayerStats& stats)
    : Power(stats.Power), Speed(stats.Speed), Level(stats.Level) {}

std::shared_ptr<PlayerStats> PlayerStatsDTO::ToStats() const {
    return std::make_shared<PlayerStats>(PlayerStats{Power, Speed, Level});
}

Json PlayerStatsDTO::ToJsonValue() const {
    Json j = Json::object();
    // Widening to double is exact, so narrowing the same number again gives the same float: 0.1f
    // is held as 0.10000000149..., not as 0.1.
    j["Power"] = static_cast<double>(Power);
    j["Speed"] = static_cast<double>(Speed);
    j["Level"] = Level;
    return j;
}

void PlayerStatsDTO::FromJsonValue(const Json& j, ReadNotes& notes) {
    constexpr const char* form = "PlayerStats";
    readFloat(j, form, "Power", Power, notes);
    readFloat(j, form, "Speed", Speed, notes);
    readInt(j, form, "Level", Level, notes);
}

// ---- GameFormationSlotDTO
GameFormationSlotDTO::GameFormationSlotDTO(const GameFormationSlot& slot)
    : Row(slot.Row), Column(slot.Column), PlayerJSON(playerText(*slot.Player)) {}

// Same as the overload below, but the count of fallbacks is dropped; the warnings are still
// logged.
SlotPtr GameFormationSlotDTO::ToSlot() const {
    ReadNotes notes;
    return ToSlot(notes);
}

SlotPtr GameFormationSlotDTO::ToSlot(ReadNotes& notes) const {
    auto slot = std::make_shared<GameFormationSlot>();
    slot->Row = Row;
    slot->Column = Column;
    // Declared outside the try so that an unreadable text leaves it at its starting values. A text
    // that is an object with one bad member does not throw: only that member falls back.
    PlayerStatsDTO player;
    try {
        player = JsonExtensions::FromJson<PlayerStatsDTO>(PlayerJSON, notes);
    } catch (const JsonReadError& e) {
        log::Warning(
            "GameFormationSlot: the footballer at row {} column {} cannot be read ({}); a level-1 "
            "footballer stands there",
            Row, Column, e.what());
        ++notes.fellBack;
    }
    slot->Player = player.ToStats();
    return slot;
}

Json GameFormationSlotDTO::ToJsonValue() const {
    Json j = Json::object();
    j["Row"] = Row;
    j["Column"] = Column;
    j["PlayerJSON"] = PlayerJSON;
    return j;
}

// PlayerJSON is only checked to be a text here; whether it holds a footballer shows in ToSlot.
void GameFormationSlotDTO::FromJsonValue(const Json& j, ReadNotes& notes) {
    constexpr const char* form = "GameFormationSlot";
    readInt(j, form, "Row", Row, notes);
    readInt(j, form, "Column", Column, notes);
    readString(j, form, "PlayerJSON", PlayerJSON, notes);
}

// ---- TeamStatsDTO
TeamStatsDTO::TeamStatsDTO(const TeamStats& team) : Level(team.Level), BannerIndex(team.BannerIndex) {
    // The last formations turned into text, by the numbers they hold: the same team gives the same
    // text, and the player's team is turned into text every second.
    std::vector<std::uint32_t> key;
    // Five numbers for each slot, in formation order: three slots give a key of 15. Two teams with
    // the same slots in another order have different keys, as their texts list the slots
    // differently.
    key.reserve(team.PlayerFormation->size() * 5);
    // The formation, its slots and their footballers must not be null; they are dereferenced
    // unchecked here and again below.
    for (const SlotPtr& s : *team.PlayerFormation) {
        const PlayerStats& p = *s->Player;
        key.insert(key.end(), {static_cast<std::uint32_t>(s->Row), static_cast<std::uint32_t>(s->Column),
                               std::bit_cast<std::uint32_t>(p.Power), std::bit_cast<std::uint32_t>(p.Speed),
                               static_cast<std::uint32_t>(p.Level)});
    }
    constexpr std::size_t kTeams = 4;
    // Level and BannerIndex are not part of the key, because the cached text covers the formation
    // alone.
    thread_local std::vector<std::pair<std::vector<std::uint32_t>, std::string>> known;
    for (const auto& [k, text] : known) {
        if (k == key) {
            PlayerFormationJSON = text;
            return;
        }
    }
    // No known formation matched. Each slot's form fetches its footballer's text through
    // playerText, so a team with one changed slot still reuses most of that work.
    std::vector<GameFormationSlotDTO> slots;
    slots.reserve(team.PlayerFormation->size());
    for (const SlotPtr& s : *team.PlayerFormation) slots.emplace_back(*s);
    PlayerFormationJSON = JsonExtensions::ListToJson(slots);
    // The entry added first goes, even if it was used a moment ago; a formation dropped this way
    // is simply converted again.
    if (known.size() >= kTeams) known.erase(known.begin());
    known.emplace_back(std::move(key), PlayerFormationJSON);
}

Json TeamStatsDTO::ToJsonValue() const {
    Json j = Json::object();
    j["Level"] = Level;
    j["BannerIndex"] = BannerIndex;
    // Stored as a string, not as a nested array, so its quotes are escaped here and once more when
    // the team's text becomes a member of the user record.
    j["PlayerFormationJSON"] = PlayerFormationJSON;
    return j;
}

void TeamStatsDTO::FromJsonValue(const Json& j, ReadNotes& notes) {
    constexpr const char* form = "TeamStats";
    readInt(j, form, "Level", Level, notes);
    readInt(j, form, "BannerIndex", BannerIndex, notes);
    // The list stays one text here; it is not split into slots yet, so damage inside it does not
    // show in `notes` at this point.
    readString(j, form, "PlayerFormationJSON", PlayerFormationJSON, notes);
}

// ---- UserStatsDTO
UserStatsDTO::UserStatsDTO(const UserStats& stats)
    : Level(stats.Level),
      Wins(stats.Wins),
      Losses(stats.Losses),
      Draws(stats.Draws),
      StadiumLevel(stats.StadiumLevel),
      TicketsLevel(stats.TicketsLevel),
      Coins(stats.Coins),
      PlayersPurchased(stats.PlayersPurchased),
      TeamStats(JsonExtensions::ToJson(TeamStatsDTO(*stats.TeamStats))) {}

// These names are the stored format and must match those in FromJsonValue: renaming one here alone
// would make the saved value unreachable on the next load.
Json UserStatsDTO::ToJsonValue() const {
    Json j = Json::object();
    j["Level"] = Level;
    j["Wins"] = Wins;
    j["Losses"] = Losses;
    j["Draws"] = Draws;
    j["StadiumLevel"] = StadiumLevel;
    j["TicketsLevel"] = TicketsLevel;
    j["Coins"] = Coins;
    j["PlayersPurchased"] = PlayersPurchased;
    j["TeamStats"] = TeamStats;
    return j;
}

// Each member is read on its own, so a Coins value of the wrong kind leaves Coins at its starting
// value while Level, Wins and the others still load.
void UserStatsDTO::FromJsonValue(const Json& j, ReadNotes& notes) {
    constexpr const char* form = "UserStats";
    readInt(j, form, "Level", Level, notes);
    readInt(j, form, "Wins", Wins, notes);
    readInt(j, form, "Losses", Losses, notes);
    readInt(j, form, "Draws", Draws, notes);
    readInt(j, form, "StadiumLevel", StadiumLevel, notes);
    readInt(j, form, "TicketsLevel", TicketsLevel, notes);
    readInt(j, form, "Coins", Coins, notes);
    readInt(j, form, "PlayersPurchased", PlayersPurchased, notes);
    readString(j, form, "TeamStats", TeamStats, notes);
}

}  // namespace game::progress
