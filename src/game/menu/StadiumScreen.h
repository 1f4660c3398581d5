#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/progress/GameData.h"

namespace game::progress {
class UserStats;
}

namespace game::menu {

class MenuFeedback;

// The shop for stadium and tickets levels. Shows the stadium model of the player's level in the
// menu scene, also while the screen itself is hidden.
class StadiumScreen : public engine::core::Component {
public:
    engine::core::Ref<StadiumScreenPanel> panel;
    engine::core::Ref<MenuFeedback> feedback;  // optional: the pictures and sounds of a purchase
    // One model per stadium level, level 1 first; the layout leaves them all inactive. An entry may
    // stay empty until `buildModel` makes it, the first time it is shown.
    std::vector<engine::core::Ref<engine::core::SceneObject>> stadiums;
    // Shows the model of entry `index`, building it when needed, and returns it (the menu builds its
    // models on demand). Unset: `stadiums` holds every model already.
    std::function<engine::core::SceneObject*(int index)> buildModel;
    progress::GameData gameData;

    void SetScreen(bool isActive);

    int CurrentStadium() const { return _currentStadium; }

private:
    void set();
    void refreshUI();
    void setStadium();
    // The one place that turns a model on or off, so how models come to exist can change behind it.
    void showModel(int index, bool active);
    std::int32_t getStadiumPrice() const;
    std::int32_t getTicketsPrice() const;
    void onBuyStadiumButton();
    void onBuyTicketsButton();
    void saveRecord();

    progress::UserStats* _userStats = nullptr;
    std::int32_t _currentStadium = -1;
};

}  // namespace game::menu
