#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game::menu {

// The Stadium screen's UI: coins, both levels, both prices on their buy buttons. It only writes
// labels and forwards the two buttons to its screen.
class StadiumScreenPanel : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Label> stadiumButtonPrice;
    engine::core::Ref<engine::ui::Label> stadiumLevel;
    engine::core::Ref<engine::ui::Label> ticketsButtonPrice;
    engine::core::Ref<engine::ui::Label> ticketsLevel;
    engine::core::Ref<engine::ui::Label> coinsText;
    // The reward factor each card gives now and after its next level ("REWARD ×1 → ×2").
    engine::core::Ref<engine::ui::Label> stadiumFactorText;
    engine::core::Ref<engine::ui::Label> ticketsFactorText;
    // The cards, popped by a purchase.
    engine::core::Ref<engine::core::SceneObject> stadiumCard;
    engine::core::Ref<engine::core::SceneObject> ticketsCard;
    // Told after each refresh whether each buy button can be afforded (the layout greys it out).
    std::function<void(bool stadiumAffordable, bool ticketsAffordable)> onAffordable;

    void Set(std::function<void()> onBuyStadiumButton, std::function<void()> onBuyTicketsButton);
    void RefreshUI(int coins, int stadiumPrice, int ticketsPrice, int stadiumLvl, int ticketsLvl);
    void RefreshFactors(float stadiumNow, float stadiumNext, float ticketsNow, float ticketsNext);
    void Show(bool isActive);

    void BuyStadium_Button();
    void BuyTicket_Button();

private:
    std::function<void()> _onBuyStadiumButton;
    std::function<void()> _onBuyTicketsButton;
};

}  // namespace game::menu
