#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/foundation/SharedTypes.h"

namespace game::menu {

class MenuDownButtons;

// The menu for keyboards and pads: 1, 2, 3 pick the Stadium, League and Team tabs, Tab (or the
// pad's d-pad) steps through them, Enter (or the pad's south button) presses the shown screen's
// main button. Everything goes through the buttons a finger would press.
class MenuKeys : public engine::core::Component {
public:
    engine::core::Ref<MenuDownButtons> bar;
    engine::core::Ref<engine::ui::Button> stadiumTab;
    engine::core::Ref<engine::ui::Button> leagueTab;
    engine::core::Ref<engine::ui::Button> teamTab;
    // The main button of each screen: buy the stadium level, Play, buy a footballer.
    engine::core::Ref<engine::ui::Button> stadiumMain;
    engine::core::Ref<engine::ui::Button> leagueMain;
    engine::core::Ref<engine::ui::Button> teamMain;

    void Update() override;

private:
    engine::ui::Button* tab(ScreenType screen) const;
    engine::ui::Button* mainButton(ScreenType screen) const;
    static void press(engine::ui::Button* button);
};

}  // namespace game::menu
