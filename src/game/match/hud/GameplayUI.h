#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // A short call under the score bar ("FREEZE!", "BALL OUT!"): pops in, stays, shrinks away.
    engine::core::Ref<engine::core::SceneObject> notice;  // at scale zero when hidden
    engine::core::Ref<engine::ui::Label> noticeText;
    engine::core::Ref<engine::ui::Image> noticeFace;

    void SetUI(std::function<void()> onRefresh, glm::vec2 logos);
    void SetTutorial();
    void SetTime(std::int32_t time);
    void TriggerGoal(bool isPlayerScore);
    void SetScore(std::int32_t firstTeam, std::int32_t secondTeam);
    void ShowEndGamePanel(glm::vec2 score, glm::vec2 logos, bool isWin, std::int32_t reward,
                          std::function<void()> onContinue);
    void Refresh_Button();
    void ShowNotice(const std::string& text, const glm::vec4& color, float seconds = kNoticeSeconds);
    std::string NoticeShown() const;  // empty while none is up

    static constexpr float kTutorialGrowSeconds = 0.5f;
    static constexpr float kNoticeSeconds = 1.6f;

private:
    void hideNotice();

    std::function<void()> _onRefresh;
    engine::core::RoutineHandle _noticeJob;
    bool _noticeUp = false;
};

}  // namespace game::match
