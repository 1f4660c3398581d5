#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/Json.h"
#include "game/progress/PlayerStats.h"

namespace game::progress {

class UserStats;

// The stored forms: plain public fields, written as JSON objects with the members in this order.
// Each knows how to write itself and how to read itself back (false when a member has the wrong kind).

struct PlayerStatsDTO {
    float Power = 0.0f;
    float Speed = 0.0f;
    std::int32_t Level = 0;

    PlayerStatsDTO() = default;
    explicit PlayerStatsDTO(const PlayerStats& stats);
    std::shared_ptr<PlayerStats> ToStats() const;

    engine::storage::Json ToJsonValue() const;
    bool FromJsonValue(const engine::storage::Json& j);
};

struct GameFormationSlotDTO {
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    std::string PlayerJSON;

    GameFormationSlotDTO() = default;
    explicit GameFormationSlotDTO(const GameFormationSlot& slot);
    // Throws JsonReadError when PlayerJSON cannot be read.
    SlotPtr ToSlot() const;

    engine::storage::Json ToJsonValue() const;
    bool FromJsonValue(const engine::storage::Json& j);
};

struct TeamStatsDTO {
    std::int32_t Level = 0;
    std::int32_t BannerIndex = 0;
    std::string PlayerFormationJSON;

    TeamStatsDTO() = default;
    explicit TeamStatsDTO(const TeamStats& team);

    engine::storage::Json ToJsonValue() const;
    bool FromJsonValue(const engine::storage::Json& j);
};

struct UserStatsDTO {
    std::int32_t Level = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::int32_t Draws = 0;
    std::int32_t StadiumLevel = 0;
    std::int32_t TicketsLevel = 0;
    std::int32_t Coins = 0;
    std::int32_t PlayersPurchased = 0;
    std::string TeamStats;

    UserStatsDTO() = default;
    explicit UserStatsDTO(const UserStats& stats);

    engine::storage::Json ToJsonValue() const;
    bool FromJsonValue(const engine::storage::Json& j);
};

}  // namespace game::progress
