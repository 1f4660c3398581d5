#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/match/flow/EndScreenPanel.h"
#include "game/match/flow/GameResultText.h"

namespace game::match {

// The match HUD: both banners with their scores, the clock, the refresh button, the goal banners,
// the tutorial panel and the end panel. Changes nothing itself; refresh and continue run the
// match flow's callbacks.
class GameplayUI : public engine::core::Component {
public:
    engine::core::Ref<GameResultText> resultText;
    engine::core::Ref<engine::ui::Image> playerImage;
    engine::core::Ref<engine::ui::Image> opponentImage;
    engine::core::Ref<engine::ui::Label> playerScore;
    engine::core::Ref<engine::ui::Label> opponentScore;
    engine::core::Ref<engine::ui::Label> timeText;
    engine::core::Ref<EndScreenPanel> endGamePanel;
    engine::core::Ref<engine::core::SceneObject> tutorialPanel;

    void SetUI(std::function<void()> onRefresh, glm::vec2 logos);
    void SetTutorial();
    void SetTime(std::int32_t time);
    void TriggerGoal(bool isPlayerScore);
    void SetScore(std::int32_t firstTeam, std::int32_t secondTeam);
    void ShowEndGamePanel(glm::vec2 score, glm::vec2 logos, bool isWin, std::int32_t reward,
                          std::function<void()> onContinue);
    void Refresh_Button();

    static constexpr float kTutorialGrowSeconds = 0.5f;

private:
    std::function<void()> _onRefresh;
};

}  // namespace game::match
