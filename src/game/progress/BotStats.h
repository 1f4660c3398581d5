#pragma once

#include <cstdint>
#include <vector>

#include "game/foundation/Singleton.h"
#include "game/progress/GameData.h"
#include "game/progress/PlayerStats.h"

namespace game::progress {

// The league: one computer team per level 1 to 15, fixed for the run.
class BotStats : public foundation::Singleton<BotStats> {
public:
    BotStats();

    // The team of `level`, or null when there is none (below 1 or above 15).
    TeamPtr GetTeam(std::int32_t level) const;
    // The league rows of `level` and its neighbours, ascending by level.
    std::vector<PlayerRow> GetScore(std::int32_t level) const;

    const std::vector<TeamPtr>& Teams() const { return _teams; }

private:
    std::vector<TeamPtr> _teams;
};

}  // namespace game::progress
