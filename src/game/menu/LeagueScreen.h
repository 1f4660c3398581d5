#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/GridCalcs.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/progress/GameData.h"

namespace game::foundation {
class ObjectPooler;
}
namespace game::formation {
class FormationController;
}
namespace game::progress {
class UserStats;
class BotStats;
}  // namespace game::progress

namespace game::menu {

// Shows the next opponent's team on a display board in the opponent's half, the league table and
// the Play button.
class LeagueScreen : public engine::core::Component {
public:
    LeagueScreen();

    engine::core::Ref<LeagueScreenPanel> panel;
    engine::core::Ref<formation::FormationController> formation;
    progress::GameData gameData;

    void SetScreen(bool isActive);

    // League level whose opponent the board shows; -1 while the board is empty.
    std::int32_t SettedLevel() const { return settedLevel; }

private:
    void setDependencies();
    void set();
    void showPreview(LeagueScreenPanel& p);

    formation::GridCalcs _calcs;
    progress::UserStats* _userStats = nullptr;
    progress::BotStats* _botStats = nullptr;
    foundation::ObjectPooler* _objectPooler = nullptr;
    std::int32_t settedLevel = -1;
};

}  // namespace game::menu
