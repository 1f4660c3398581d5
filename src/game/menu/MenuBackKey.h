#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/foundation/ConfirmPanel.h"

namespace game::menu {

class MenuDownButtons;
class SettingsPanel;

// The back key in the menu (a phone's back button, Escape on a desktop): it closes the question
// or the settings that are open, else goes from the Stadium or League screen back to the Team screen the menu
// opens on, and there asks before quitting. The game never quits on one press.
class MenuBackKey : public engine::core::Component {
public:
    engine::core::Ref<MenuDownButtons> bar;
    engine::core::Ref<engine::ui::Button> teamTab;
    engine::core::Ref<foundation::ConfirmPanel> confirm;
    engine::core::Ref<SettingsPanel> settings;
    std::function<void()> onQuit;  // what "quit" does (the app's quit request)

    void Update() override;
    void Back();
};

}  // namespace game::menu
