#include "game/menu/StadiumScreenPanel.h"

#include <string>

#include "engine/core/SceneObject.h"

namespace game::menu {

namespace {
void write(const engine::core::Ref<engine::ui::Label>& label, int value) {
    if (auto* l = label.Get()) l->text = std::to_string(value);
}
}  // namespace

void StadiumScreenPanel::Set(std::function<void()> onBuyStadiumButton,
                             std::function<void()> onBuyTicketsButton) {
    _onBuyStadiumButton = std::move(onBuyStadiumButton);
    _onBuyTicketsButton = std::move(onBuyTicketsButton);
}

void StadiumScreenPanel::RefreshUI(int coins, int stadiumPrice, int ticketsPrice, int stadiumLvl,
                                   int ticketsLvl) {
    write(coinsText, coins);
    write(stadiumButtonPrice, stadiumPrice);
    write(ticketsButtonPrice, ticketsPrice);
    write(stadiumLevel, stadiumLvl);
    write(ticketsLevel, ticketsLvl);
    if (onAffordable) onAffordable(coins >= stadiumPrice, coins >= ticketsPrice);
}

void StadiumScreenPanel::Show(bool isActive) { Object().SetActive(isActive); }

void StadiumScreenPanel::BuyStadium_Button() {
    if (_onBuyStadiumButton) _onBuyStadiumButton();
}

void StadiumScreenPanel::BuyTicket_Button() {
    if (_onBuyTicketsButton) _onBuyTicketsButton();
}

}  // namespace game::menu
