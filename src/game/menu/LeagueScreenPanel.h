#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/menu/LeagueRanks.h"

namespace game::menu {

// The League screen's UI: the league table and the Play button.
class LeagueScreenPanel : public engine::core::Component {
public:
    engine::core::Ref<LeagueRanks> ranksPanel;
    // The next match told in numbers: each team's strength (sum of levels, footballers) and what a
    // win, a draw and a loss would pay.
    engine::core::Ref<engine::ui::Label> playerStrengthText;
    engine::core::Ref<engine::ui::Label> playerCountText;
    engine::core::Ref<engine::ui::Label> opponentStrengthText;
    engine::core::Ref<engine::ui::Label> opponentCountText;
    engine::core::Ref<engine::ui::Label> winPayText;
    engine::core::Ref<engine::ui::Label> drawPayText;
    engine::core::Ref<engine::ui::Label> lossPayText;

    void Show(bool isActive, progress::PlayerRow playerRow, const std::vector<progress::PlayerRow>& players);
    struct TeamStrength {
        std::int64_t levels = 0;  // sum of the footballers' levels
        int count = 0;
    };
    void ShowPreview(TeamStrength player, TeamStrength opponent, std::int32_t winPay, std::int32_t drawPay,
                     std::int32_t lossPay);
    // Reports the game-started event, then loads the match.
    void Play_Button();
};

}  // namespace game::menu
