#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/LeagueRanksRow.h"

namespace game::menu {

// The small league table: up to three computer teams around the player's level, then the player.
class LeagueRanks : public engine::core::Component {
public:
    engine::core::Ref<LeagueRanksRow> firstRow;
    engine::core::Ref<LeagueRanksRow> secondRow;
    engine::core::Ref<LeagueRanksRow> thirdRow;
    engine::core::Ref<LeagueRanksRow> playerRank;

    // `players` are the rows of BotStats::GetScore for the player's level.
    void SetRanks(progress::PlayerRow playerRow, const std::vector<progress::PlayerRow>& players);
};

}  // namespace game::menu
