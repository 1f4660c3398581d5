#pragma once

#include "engine/core/Engine.h"
#include "game/scenes/ConfirmLayout.h"
#include "game/scenes/SceneLooks.h"
#include "game/scenes/TeamScreenLayout.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui
namespace game::menu {
class LeagueScreen;
class LeagueScreenPanel;
class MenuCameraManager;
class MenuDownButtons;
class MenuFeedback;
class MenuGuidance;
class MenuBackKey;
class MenuKeys;
class MenuManager;
class MenuScreens;
class SettingsPanel;
class StadiumScreen;
class StadiumScreenPanel;
namespace style {
class PriceButtonLook;
}
}  // namespace game::menu
namespace game::autopilot {
class MenuAutopilot;
}  // namespace game::autopilot

namespace game::scenes {

struct MenuLayoutOptions {
    // Adds the menu autopilot (an object named "MenuAutopilot"); the menu scene does it when the
    // run plays itself.
    bool autopilot = false;
};

struct MenuParts {
    MenuLook look;
    engine::ui::Canvas* canvas = nullptr;
    menu::MenuManager* manager = nullptr;
    menu::MenuDownButtons* bar = nullptr;
    menu::MenuScreens* screens = nullptr;
    menu::MenuCameraManager* cameras = nullptr;
    menu::MenuKeys* keys = nullptr;
    menu::MenuBackKey* backKey = nullptr;
    ConfirmParts confirm;  // the back key's question
    autopilot::MenuAutopilot* autopilot = nullptr;
    TeamScreenParts team;
    menu::LeagueScreen* league = nullptr;
    menu::LeagueScreenPanel* leaguePanel = nullptr;
    formation::FormationController* leagueBoard = nullptr;
    menu::StadiumScreen* stadium = nullptr;
    menu::StadiumScreenPanel* stadiumPanel = nullptr;
    engine::ui::Button* stadiumTab = nullptr;
    engine::ui::Button* leagueTab = nullptr;
    engine::ui::Button* teamTab = nullptr;
    engine::ui::Button* playButton = nullptr;
    menu::style::PriceButtonLook* buyStadium = nullptr;
    menu::style::PriceButtonLook* buyTickets = nullptr;
    menu::MenuFeedback* feedback = nullptr;
    menu::MenuGuidance* guidance = nullptr;
    engine::core::SceneObject* leagueHint = nullptr;  // the hand at the League tab
    engine::core::SceneObject* playHint = nullptr;    // the hand at Play
    menu::SettingsPanel* settings = nullptr;
};

// The whole menu: scenery, the three screens with their panels, the bottom bar, both camera rigs,
// keyboard control and (on request) the autopilot; the root (MenuManager) is made last, so its
// start-up finds everything built and woken.
MenuParts BuildMenu(engine::core::Engine& engine, const MenuLayoutOptions& options = {});

}  // namespace game::scenes
