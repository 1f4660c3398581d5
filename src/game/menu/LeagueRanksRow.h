#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progress/GameData.h"

namespace game::menu {

// One row of the league table: the team's banner and its league level.
class LeagueRanksRow : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Image> teamBanner;
    engine::core::Ref<engine::ui::Label> teamLevel;

    void SetRow(progress::PlayerRow playerRow);
};

}  // namespace game::menu
