#pragma once

#include <cstdint>
#include <string>

#include "game/foundation/Singleton.h"
#include "game/progress/PlayerStats.h"

namespace game::progress {

constexpr std::int32_t kMinLeagueLevel = 1;
constexpr std::int32_t kMaxLeagueLevel = 15;
constexpr std::int32_t kMinPlayerLevel = 1;
constexpr std::int32_t kMaxPlayerLevel = 5;

// The player's whole progress. Owned by its singleton, changed in place by the menu and the match,
// written to the store only when the app pauses or quits.
class UserStats : public foundation::Singleton<UserStats> {
public:
    UserStats();  // the starting record

    std::int32_t Level = 1;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::int32_t Draws = 0;
    std::int32_t StadiumLevel = 1;
    std::int32_t TicketsLevel = 1;
    std::int32_t Coins = 0;
    std::int32_t PlayersPurchased = 0;
    TeamPtr TeamStats;

    std::string ToJSON() const;

    // Replaces the content with a stored text. Everything is read before anything changes: a text
    // that is no JSON object leaves the record exactly as it was. Inside it the record is read
    // member by member: a member (or a layer's text, or a list element) that cannot be read takes
    // its starting value with a warning, the rest is kept; `fellBack` counts those. Returns
    // whether the record was replaced (false also for an empty text, which is not an error).
    bool FromJSON(const std::string& json, int* fellBack = nullptr);

    // Back to the starting record.
    void ResetToStart();
};

}  // namespace game::progress
