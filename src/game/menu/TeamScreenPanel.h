#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menu/TeamScreen.h"

namespace engine::core {
class SceneObject;
}
namespace engine::ui {
class Label;
}

namespace game::menu {

namespace style {
class PriceButtonLook;
}

// The Team screen's UI: coins, wins, losses, the buy button with the next price, and the move hint.
// Passive: it writes labels and hands the button press to the screen.
class TeamScreenPanel : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Label> coinsText;
    engine::core::Ref<engine::ui::Label> playerPriceText;
    engine::core::Ref<engine::ui::Label> winsText;
    engine::core::Ref<engine::ui::Label> lossesText;
    engine::core::Ref<engine::core::SceneObject> turotialPanel;
    engine::core::Ref<style::PriceButtonLook> buyButton;  // its disabled look
    // Over a grey buy button: why it cannot buy. Hidden while it can.
    engine::core::Ref<engine::core::SceneObject> buyReason;
    engine::core::Ref<engine::ui::Label> buyReasonText;

    // Seconds the hint takes to scale in or out.
    static constexpr float kTutorialTweenTime = 0.5f;

    void SetCallbacks(const TeamScreen::TeamPanelCallbacks& teamPanelCallbacks);
    void Show(bool isActive);
    void RefreshUI(std::int32_t buyPlayerPrice, std::int32_t coins, std::int32_t wins, std::int32_t losses);
    // The buy button looks pressable only when a purchase would go through.
    void SetBuyAvailable(bool available);
    // Empty hides the reason.
    void SetBuyBlockedReason(const std::string& reason);
    void ShowTutorialPanel(bool active);
    void BuyPlayer_Button();

private:
    TeamScreen::TeamPanelCallbacks _teamPanelCallback;
};

}  // namespace game::menu
