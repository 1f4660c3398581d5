#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/SharedTypes.h"
#include "game/menu/MenuCameraManager.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuScreens.h"

namespace game::menu {

// Root of the menu scene: makes sure the run-long objects exist, sets up the bar, shows the Team
// screen and applies the first-start rule (the very first start goes into the tutorial match).
class MenuManager : public engine::core::Component {
public:
    engine::core::Ref<MenuDownButtons> downButtons;
    engine::core::Ref<MenuScreens> screens;
    engine::core::Ref<MenuCameraManager> cameras;

    void Awake() override;

    // The first-start rule's flag: true on the very first start of the game (which goes straight
    // into the tutorial match), false ever after. Taking it marks the first start as done.
    static bool TakeFirstStart();

    // The bar's callback: switches screen and camera rig.
    void onChangeScreenButton(ScreenType screen);
};

}  // namespace game::menu
