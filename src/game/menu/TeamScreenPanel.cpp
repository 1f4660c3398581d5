/*
 * Writes the squad tab's numbers, button state and hint, and passes the buy press on to the
 * screen. It decides nothing about purchases: availability and the reason arrive as separate
 * calls, which the screen makes together on each refresh. Unset references are skipped.
 */
#include "game/menu/TeamScreenPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/fx/Tweener.h"
#include "engine/ui/Label.h"
#include "game/foundation/NumberText.h"
#include "game/menu/MenuStyle.h"

namespace game::menu {

void TeamScreenPanel::SetCallbacks(const TeamScreen::TeamPanelCallbacks& teamPanelCallbacks) {
    _teamPanelCallback = teamPanelCallbacks;
}

void TeamScreenPanel::Show(bool isActive) { Object().SetActive(isActive); }

// Price and coins are shortened by ShortNumber, while wins and losses are written out in full.
void TeamScreenPanel::RefreshUI(std::int32_t buyPlayerPrice, std::int32_t coins, std::int32_t wins,
                                std::int32_t losses) {
    if (auto* l = playerPriceText.Get()) l->text = foundation::ShortNumber(buyPlayerPrice);
    if (auto* l = coinsText.Get()) l->text = foundation::ShortNumber(coins);
    if (auto* l = winsText.Get()) l->text = std::to_string(wins);
    if (auto* l = lossesText.Get()) l->text = std::to_string(losses);
}

void TeamScreenPanel::SetBuyAvailable(bool available) {
    if (auto* b = buyButton.Get()) b->SetAvailable(available);
}

void TeamScreenPanel::SetBuyBlockedReason(const std::string& reason) {
    if (auto* l = buyReasonText.Get()) l->text = reason;
    // The text is set before the holder is shown, so it does not appear with an old reason.
    if (auto* o = buyReason.Get()) o->SetActive(!reason.empty());
}

void TeamScreenPanel::ShowTutorialPanel(bool active) {
    engine::core::SceneObject* hint = turotialPanel.Get();
    if (!hint) return;
    hint->SetActive(active);
    engine::fx::tween::Scale(*hint, active ? glm::vec3(1.0f) : glm::vec3(0.0f), kTutorialTweenTime);
}

// Does nothing until SetCallbacks has supplied a handler.
void TeamScreenPanel::BuyPlayer_Button() {
    if (_teamPanelCallback.OnBuyPlayer) _teamPanelCallback.OnBuyPlayer();
}

}  // namespace game::menu
