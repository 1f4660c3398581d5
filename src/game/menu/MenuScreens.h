#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/SharedTypes.h"

namespace game::menu {

class StadiumScreen;
class LeagueScreen;
class TeamScreen;

// Shows one of the three menu screens at a time.
class MenuScreens : public engine::core::Component {
public:
    engine::core::Ref<StadiumScreen> stadium;
    engine::core::Ref<LeagueScreen> league;
    engine::core::Ref<TeamScreen> team;

    // Hides the screen shown so far and shows `screen`; the screen already shown stays as it is.
    void SetScreen(ScreenType screen);

    ScreenType ActiveScreen() const { return _activeScreen; }

private:
    void setScreen(ScreenType screen, bool isActive);

    ScreenType _activeScreen = ScreenType::Stadium;
};

}  // namespace game::menu
