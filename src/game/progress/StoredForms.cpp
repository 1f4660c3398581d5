#include "game/progress/StoredForms.h"

#include "game/progress/JsonExtensions.h"
#include "game/progress/UserStats.h"

namespace game::progress {

using engine::storage::Json;
using engine::storage::ReadFloat;
using engine::storage::ReadInt;
using engine::storage::ReadString;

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
    return ReadFloat(j, "Power", Power) && ReadFloat(j, "Speed", Speed) && ReadInt(j, "Level", Level);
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
    return ReadInt(j, "Row", Row) && ReadInt(j, "Column", Column) && ReadString(j, "PlayerJSON", PlayerJSON);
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
    return ReadInt(j, "Level", Level) && ReadInt(j, "BannerIndex", BannerIndex) &&
           ReadString(j, "PlayerFormationJSON", PlayerFormationJSON);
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
    return ReadInt(j, "Level", Level) && ReadInt(j, "Wins", Wins) && ReadInt(j, "Losses", Losses) &&
           ReadInt(j, "Draws", Draws) && ReadInt(j, "StadiumLevel", StadiumLevel) &&
           ReadInt(j, "TicketsLevel", TicketsLevel) && ReadInt(j, "Coins", Coins) &&
           ReadInt(j, "PlayersPurchased", PlayersPurchased) && ReadString(j, "TeamStats", TeamStats);
}

}  // namespace game::progress
