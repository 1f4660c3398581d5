#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/Json.h"
#include "game/progress/PlayerStats.h"

namespace game::progress {

class UserStats;

// The stored forms: plain public fields, written as JSON objects with the members in this order.
// Each knows how to write itself and how to read itself back member by member: a member of the
// wrong kind keeps the starting value the form was made with (counted in `fellBack`, with a
// warning), so one bad member never costs the rest.

// What reading a stored text had to set right.
struct ReadNotes {
    int fellBack = 0;  // members (or list elements) that could not be read and took their starting value
};

struct PlayerStatsDTO {
    float Power = 0.0f;
    float Speed = 0.0f;
    std::int32_t Level = 1;

    PlayerStatsDTO() = default;
    explicit PlayerStatsDTO(const PlayerStats& stats);
    std::shared_ptr<PlayerStats> ToStats() const;

    engine::storage::Json ToJsonValue() const;
    void FromJsonValue(const engine::storage::Json& j, ReadNotes& notes);
};

struct GameFormationSlotDTO {
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    std::string PlayerJSON;

    GameFormationSlotDTO() = default;
    explicit GameFormationSlotDTO(const GameFormationSlot& slot);
    // A PlayerJSON that cannot be read gives a starting footballer (counted in `notes`).
    SlotPtr ToSlot() const;
    SlotPtr ToSlot(ReadNotes& notes) const;

    engine::storage::Json ToJsonValue() const;
    void FromJsonValue(const engine::storage::Json& j, ReadNotes& notes);
};

struct TeamStatsDTO {
    std::int32_t Level = 0;
    std::int32_t BannerIndex = 0;
    std::string PlayerFormationJSON;

    TeamStatsDTO() = default;
    explicit TeamStatsDTO(const TeamStats& team);

    engine::storage::Json ToJsonValue() const;
    void FromJsonValue(const engine::storage::Json& j, ReadNotes& notes);
};

struct UserStatsDTO {
    std::int32_t Level = 1;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::int32_t Draws = 0;
    std::int32_t StadiumLevel = 1;
    std::int32_t TicketsLevel = 1;
    std::int32_t Coins = 0;
    std::int32_t PlayersPurchased = 0;
    std::string TeamStats;

    UserStatsDTO() = default;
    explicit UserStatsDTO(const UserStats& stats);

    engine::storage::Json ToJsonValue() const;
    void FromJsonValue(const engine::storage::Json& j, ReadNotes& notes);
};

}  // namespace game::progress
