#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/LeagueRanks.h"

namespace game::menu {

// The League screen's UI: the league table and the Play button.
class LeagueScreenPanel : public engine::core::Component {
public:
    engine::core::Ref<LeagueRanks> ranksPanel;

    void Show(bool isActive, progress::PlayerRow playerRow, const std::vector<progress::PlayerRow>& players);
    // Reports the game-started event, then loads the match.
    void Play_Button();
};

}  // namespace game::menu
