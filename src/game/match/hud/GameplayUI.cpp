/*
 * Writes match state handed in by its callers into labels, images and panels, and passes button
 * presses back through stored callbacks. Each widget is optional: an unset reference skips that
 * part and the rest still updates. Only the notice has timing of its own, a delayed job that
 * starts its shrinking.
 */
#include "game/match/hud/GameplayUI.h"

#include <string>

#include "engine/fx/Tweener.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/ResourcesPooler.h"

namespace game::match {

void GameplayUI::SetUI(std::function<void()> onRefresh, glm::vec2 logos) {
    if (auto* t = tutorialPanel.Get()) t->SetActive(false);
    _onRefresh = std::move(onRefresh);
    if (auto* p = playerScore.Get()) p->text = "0";
    if (auto* o = opponentScore.Get()) o->text = "0";
    // 60 whatever the match length: a timed match's clock replaces it in the same frame.
    SetTime(60);
    auto& resources = foundation::ResourcesPooler::Instance();
    // The vector carries two banner indices, x for the player and y for the opponent, cut to whole
    // numbers.
    if (auto* p = playerImage.Get()) p->sprite = resources.GetBannerSprite(static_cast<int>(logos.x));
    if (auto* o = opponentImage.Get()) o->sprite = resources.GetBannerSprite(static_cast<int>(logos.y));
}

void GameplayUI::SetTutorial() {
    auto* panel = tutorialPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    // Grows from whatever scale the panel currently has, so it must start small for the growth to
    // show.
    engine::fx::tween::Scale(*panel, glm::vec3(1.0f), kTutorialGrowSeconds);
}

void GameplayUI::SetTime(std::int32_t time) {
    if (auto* t = timeText.Get()) t->text = std::to_string(time);
}

void GameplayUI::TriggerGoal(bool isPlayerScore) {
    if (auto* r = resultText.Get()) r->ShowText(isPlayerScore);
}

void GameplayUI::SetScore(std::int32_t firstTeam, std::int32_t secondTeam) {
    if (auto* p = playerScore.Get()) p->text = std::to_string(firstTeam);
    if (auto* o = opponentScore.Get()) o->text = std::to_string(secondTeam);
}

void GameplayUI::ShowEndGamePanel(glm::vec2 score, glm::vec2 logos, bool isWin, std::int32_t reward,
                                  std::function<void()> onContinue) {
    if (auto* panel = endGamePanel.Get())
        panel->ShowPanel(score, logos, isWin, reward, std::move(onContinue));
}

void GameplayUI::ShowNotice(const std::string& text, const glm::vec4& color, float seconds) {
    auto* n = notice.Get();
    if (!n) return;
    if (auto* l = noticeText.Get()) l->text = text;
    if (auto* f = noticeFace.Get()) f->color = color;
    // Without this, the previous notice's job would hide the new one early: with 1.6 s notices, a
    // second call 1 s after the first would vanish after 0.6 s.
    StopRoutine(_noticeJob);
    // A shrink still running from the last notice would otherwise work against the new scale.
    engine::fx::tween::Kill(*n);
    // Pops in a little larger than it stays, so a new call reads as news.
    n->GetTransform().SetLocalScale(glm::vec3(1.25f));
    engine::fx::tween::Scale(*n, glm::vec3(1.0f), 0.15f);
    _noticeUp = true;
    // The delay counts from this call, so the 0.15 s pop-in is part of it.
    _noticeJob = foundation::BehaviourExtensions::Delay(
        *this, [this] { hideNotice(); }, seconds);
}

void GameplayUI::hideNotice() {
    // Cleared before the shrink begins, so NoticeShown is already empty during the last 0.2 s on
    // screen.
    _noticeUp = false;
    if (auto* n = notice.Get()) {
        engine::fx::tween::Kill(*n);
        engine::fx::tween::Scale(*n, glm::vec3(0.0f), 0.2f);
    }
}

std::string GameplayUI::NoticeShown() const {
    const auto* l = noticeText.Get();
    return _noticeUp && l ? l->text : std::string();
}

void GameplayUI::Refresh_Button() {
    if (_onRefresh) _onRefresh();
}

}  // namespace game::match
