/*
 * Turns the numbers the screen passes in into label texts and hands presses on the two buy buttons
 * back to it. It keeps no coins or levels of its own, so what it shows is as fresh as the last
 * refresh call. Missing labels are skipped, which lets a layout leave some out.
 */
#include "game/menu/StadiumScreenPanel.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/foundation/NumberText.h"

namespace game::menu {

namespace {
void write(const engine::core::Ref<engine::ui::Label>& label, int value) {
    if (auto* l = label.Get()) l->text = std::to_string(value);
}
void writeCoins(const engine::core::Ref<engine::ui::Label>& label, int value) {
    if (auto* l = label.Get()) l->text = foundation::ShortNumber(value);
}
// Factors are whole numbers held in floats; past the 64-bit range only a damaged record goes.
std::int64_t whole(float factor) {
    // Written as a negated test so that NaN, which fails every comparison, gives 0 along with zero
    // and negative factors.
    if (!(factor > 0.0f)) return 0;
    // The limit lies just under 2^63, about 9.223e18. Converting a larger float or infinity to a
    // 64-bit integer is undefined, so those become the maximum instead.
    if (factor >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
    // The cast drops the fraction: 2.9 becomes 2.
    return static_cast<std::int64_t>(factor);
}
void writeFactor(const engine::core::Ref<engine::ui::Label>& label, float now, float next) {
    if (auto* l = label.Get())
        l->text = "REWARD \u00d7" + foundation::ShortNumber(whole(now)) + " \u2192 \u00d7" +
                  foundation::ShortNumber(whole(next));
}
}  // namespace

void StadiumScreenPanel::Set(std::function<void()> onBuyStadiumButton,
                             std::function<void()> onBuyTicketsButton) {
    _onBuyStadiumButton = std::move(onBuyStadiumButton);
    _onBuyTicketsButton = std::move(onBuyTicketsButton);
}

void StadiumScreenPanel::RefreshUI(int coins, int stadiumPrice, int ticketsPrice, int stadiumLvl,
                                   int ticketsLvl) {
    writeCoins(coinsText, coins);
    writeCoins(stadiumButtonPrice, stadiumPrice);
    writeCoins(ticketsButtonPrice, ticketsPrice);
    write(stadiumLevel, stadiumLvl);
    write(ticketsLevel, ticketsLvl);
    // Coins equal to the price count as enough, matching the screen's purchase check, which
    // refuses just when coins are below the price.
    if (onAffordable) onAffordable(coins >= stadiumPrice, coins >= ticketsPrice);
}

void StadiumScreenPanel::RefreshFactors(float stadiumNow, float stadiumNext, float ticketsNow,
                                        float ticketsNext) {
    writeFactor(stadiumFactorText, stadiumNow, stadiumNext);
    writeFactor(ticketsFactorText, ticketsNow, ticketsNext);
}

void StadiumScreenPanel::Show(bool isActive) { Object().SetActive(isActive); }

// A press before Set has run finds an empty function and is ignored; calling an empty
// std::function would throw.
void StadiumScreenPanel::BuyStadium_Button() {
    if (_onBuyStadiumButton) _onBuyStadiumButton();
}

void StadiumScreenPanel::BuyTicket_Button() {
    if (_onBuyTicketsButton) _onBuyTicketsButton();
}

}  // namespace game::menu
