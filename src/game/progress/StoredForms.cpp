#include "game/progress/StoredForms.h"

#include "engine/core/Log.h"
#include "game/progress/JsonExtensions.h"
#include "game/progress/UserStats.h"

namespace game::progress {

using engine::storage::Json;
using engine::storage::ReadStatus;

namespace log = engine::core::log;

namespace {
// A member read; a number brought into range is worth a warning, a wrong kind fails the form.
bool readInt(const Json& j, const char* form, const char* name, std::int32_t& out) {
    const ReadStatus s = engine::storage::ReadInt(j, name, out);
    if (s == ReadStatus::Adjusted)
        log::Warning("{}: stored {} is outside 32 bits; using {}", form, name, out);
    return s != ReadStatus::Failed;
}

bool readFloat(const Json& j, const char* form, const char* name, float& out) {
    const ReadStatus s = engine::storage::ReadFloat(j, name, out);
    if (s == ReadStatus::Adjusted)
        log::Warning("{}: stored {} is outside the float range; using {}", form, name, out);
    return s != ReadStatus::Failed;
}

bool readString(const Json& j, const char* name, std::string& out) {
    return engine::storage::ReadString(j, name, out) != ReadStatus::Failed;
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
    j["Power"] = static_cast<double>(Power);
    j["Speed"] = static_cast<double>(Speed);
    j["Level"] = Level;
    return j;
}

bool PlayerStatsDTO::FromJsonValue(const Json& j) {
    constexpr const char* form = "PlayerStats";
    return readFloat(j, form, "Power", Power) && readFloat(j, form, "Speed", Speed) &&
           readInt(j, form, "Level", Level);
}

// ---- GameFormationSlotDTO
GameFormationSlotDTO::GameFormationSlotDTO(const GameFormationSlot& slot)
    : Row(slot.Row), Column(slot.Column), PlayerJSON(JsonExtensions::ToJson(PlayerStatsDTO(*slot.Player))) {}

SlotPtr GameFormationSlotDTO::ToSlot() const {
    auto slot = std::make_shared<GameFormationSlot>();
    slot->Row = Row;
    slot->Column = Column;
    slot->Player = JsonExtensions::FromJson<PlayerStatsDTO>(PlayerJSON).ToStats();
    return slot;
}

Json GameFormationSlotDTO::ToJsonValue() const {
    Json j = Json::object();
    j["Row"] = Row;
    j["Column"] = Column;
    j["PlayerJSON"] = PlayerJSON;
    return j;
}

bool GameFormationSlotDTO::FromJsonValue(const Json& j) {
    constexpr const char* form = "GameFormationSlot";
    return readInt(j, form, "Row", Row) && readInt(j, form, "Column", Column) &&
           readString(j, "PlayerJSON", PlayerJSON);
}

// ---- TeamStatsDTO
TeamStatsDTO::TeamStatsDTO(const TeamStats& team) : Level(team.Level), BannerIndex(team.BannerIndex) {
    std::vector<GameFormationSlotDTO> slots;
    slots.reserve(team.PlayerFormation->size());
    for (const SlotPtr& s : *team.PlayerFormation) slots.emplace_back(*s);
    PlayerFormationJSON = JsonExtensions::ListToJson(slots);
}

Json TeamStatsDTO::ToJsonValue() const {
    Json j = Json::object();
    j["Level"] = Level;
    j["BannerIndex"] = BannerIndex;
    j["PlayerFormationJSON"] = PlayerFormationJSON;
    return j;
}

bool TeamStatsDTO::FromJsonValue(const Json& j) {
    constexpr const char* form = "TeamStats";
    return readInt(j, form, "Level", Level) && readInt(j, form, "BannerIndex", BannerIndex) &&
           readString(j, "PlayerFormationJSON", PlayerFormationJSON);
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

bool UserStatsDTO::FromJsonValue(const Json& j) {
    constexpr const char* form = "UserStats";
    return readInt(j, form, "Level", Level) && readInt(j, form, "Wins", Wins) &&
           readInt(j, form, "Losses", Losses) && readInt(j, form, "Draws", Draws) &&
           readInt(j, form, "StadiumLevel", StadiumLevel) && readInt(j, form, "TicketsLevel", TicketsLevel) &&
           readInt(j, form, "Coins", Coins) && readInt(j, form, "PlayersPurchased", PlayersPurchased) &&
           readString(j, "TeamStats", TeamStats);
}

}  // namespace game::progress
