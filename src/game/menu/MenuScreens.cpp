/*
 * Switches between the three menu screens by telling the old one to hide before the new one shows,
 * with _activeScreen remembering which is up.
 */
#include "game/menu/MenuScreens.h"

#include "game/menu/LeagueScreen.h"
#include "game/menu/StadiumScreen.h"
#include "game/menu/TeamScreen.h"

namespace game::menu {

void MenuScreens::SetScreen(ScreenType screen) {
    // _activeScreen starts as Stadium, so a first call for Team hides Stadium, while a first call
    // for Stadium changes nothing.
    if (screen == _activeScreen) return;
    setScreen(_activeScreen, false);
    _activeScreen = screen;
    setScreen(_activeScreen, true);
}

void MenuScreens::setScreen(ScreenType screen, bool isActive) {
    switch (screen) {
        case ScreenType::Stadium:
            if (auto* s = stadium.Get()) s->SetScreen(isActive);
            break;
        case ScreenType::League:
            if (auto* s = league.Get()) s->SetScreen(isActive);
            break;
        case ScreenType::Team:
            if (auto* s = team.Get()) s->SetScreen(isActive);
            break;
        default:
            break;
    }
}

}  // namespace game::menu
