#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/formation/GridCalcs.h"
#include "game/progress/GameData.h"

namespace game::foundation {
class ObjectPooler;
class ResourcesPooler;
}  // namespace game::foundation
namespace game::progress {
class UserStats;
}
namespace game::formation {
class FormationController;
class FormationDummyPlayer;
class PlayerStand;
}  // namespace game::formation

namespace game::menu {

class MenuFeedback;
class TeamScreenPanel;

// The menu tab where the player manages the squad: the player's formation on the board, buying a
// level-1 footballer, and moving, swapping and merging by dragging. Every change goes into the
// progress record and is written to the store at once, so a crash or a kill keeps what was paid for.
class TeamScreen : public engine::core::Component {
public:
    struct TeamPanelCallbacks {
        std::function<void()> OnBuyPlayer;
    };

    engine::core::Ref<formation::FormationController> formation;
    engine::core::Ref<TeamScreenPanel> panel;
    engine::core::Ref<MenuFeedback> feedback;  // optional: the pictures and sounds of each change
    progress::GameData gameData;

    // Shows or hides the screen; sets it up the first time and refreshes it on every call.
    void SetScreen(bool isActive);

    // Whether a purchase would go through now: enough coins and a free stand.
    bool CanBuyPlayer();
    // Why not, for the grey buy button: none, too few coins, or no free stand.
    enum class BuyBlock { None, Coins, BoardFull };
    BuyBlock WhyNotBuy();
    // Purchases since the menu scene was built.
    int PurchasesThisVisit() const { return _purchasesThisVisit; }

private:
    void set();
    void setPooler();
    void refreshUI();
    std::int32_t getNextPlayerPrice() const;
    void onBuyPlayer();
    void spawnNewLevel(formation::PlayerStand& stand, std::int32_t level);
    void onFormationChange();
    formation::FormationDummyPlayer* spawnFigure(std::int32_t level);
    void saveRecord();

    formation::GridCalcs _calcs = formation::GridCalcs::Game();
    bool _isSet = false;
    engine::core::Ref<foundation::ObjectPooler> _objectPooler;
    foundation::ResourcesPooler* _resourcesPooler = nullptr;  // run-long singleton
    progress::UserStats* _userStats = nullptr;                // run-long singleton
    bool _completedTutorial = false;
    int _playerIndex = 0;
    int _purchasesThisVisit = 0;
};

}  // namespace game::menu
