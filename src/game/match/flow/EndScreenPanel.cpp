/*
 * Fills the panel before it appears and puts it away after Continue. ShowPanel stores its
 * arguments, notes the resting positions, lets the helpers set slides, texts, banners, images and
 * colour, and activates the object last; Continue_Button runs the stored callback and then has the
 * panel hidden after a short delay. The result images and background follow the score while the
 * spinning effect follows isWin, so a caller has to pass values that agree.
 */
#include "game/match/flow/EndScreenPanel.h"

#include <cmath>
#include <string>

#include "engine/fx/Tweener.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/NumberText.h"
#include "game/foundation/ResourcesPooler.h"

namespace game::match {

namespace tween = engine::fx::tween;

namespace {
// Goal counts are whole numbers, so the shortest text of the float is the plain integer.
std::string floatText(float v) {
    // Whole values print without decimals, 3.0 as "3", and the bound keeps the cast in range;
    // other values take the longer path, where 2.5 goes from "2.500000" to "2.5".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above from eating zeros of the whole part: 1e9 is cut to
    // "1000000000." and loses just the point here.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
void show(engine::core::Ref<engine::core::SceneObject>& obj, bool shown) {
    if (auto* o = obj.Get()) o->SetActive(shown);
}
}  // namespace

void EndScreenPanel::ShowPanel(glm::vec2 score, glm::vec2 logos, bool isWin, std::int32_t coins,
                               std::function<void()> onContinue) {
    _score = score;
    _isWin = isWin;
    _onContinue = std::move(onContinue);
    set();
    setButton();
    setScore(score);
    // The two floats carry banner indices, and the cast drops any fraction.
    setLogos(static_cast<int>(logos.x), static_cast<int>(logos.y));
    setImages(score);
    setColor();
    setEffects();
    const std::string shortCoins = foundation::ShortNumber(coins);
    if (auto* c = coinsText.Get()) c->text = shortCoins;
    if (auto* c = coinsFullText.Get())
        c->text = shortCoins == std::to_string(coins) ? "" : foundation::GroupedNumber(coins) + " COINS";
    Object().SetActive(true);
}

void EndScreenPanel::Continue_Button() {
    if (_onContinue) _onContinue();
    reset();
}

void EndScreenPanel::SetLeagueStep(bool isWin, std::int32_t from, std::int32_t to) {
    if (auto* o = leagueStep.Get()) o->SetActive(isWin);
    if (auto* l = leagueStepText.Get()) {
        l->text = to > from ? "LEAGUE " + std::to_string(from) + " \u2192 " + std::to_string(to)
                            : "LEAGUE " + std::to_string(from) + " \u2605 TOP";
    }
}

void EndScreenPanel::set() {
    // The resting positions are read once, before setButton first moves anything; read again on a
    // later showing, they could be taken in the middle of a slide.
    if (_isSet) return;
    if (auto* b = continueButton.Get()) continueButtonPosition = b->anchoredPosition;
    if (auto* t = tablePanel.Get()) titlePanelPosition = t->anchoredPosition;
    _isSet = true;
}

void EndScreenPanel::setButton() {
    if (auto* b = continueButton.Get()) {
        b->anchoredPosition = glm::vec2(kButtonStartX, continueButtonPosition.y);
        tween::MoveAnchored(*b, continueButtonPosition, kButtonSlideSeconds);
    }
    if (auto* t = tablePanel.Get()) {
        // A resting y of 200 starts at 150 and slides back to 200.
        t->anchoredPosition = glm::vec2(titlePanelPosition.x, titlePanelPosition.y - kTableDrop);
        tween::MoveAnchored(*t, titlePanelPosition, kTableRiseSeconds);
    }
}

void EndScreenPanel::setScore(glm::vec2 score) {
    if (auto* a = playerOneScore.Get()) a->text = floatText(score.x);
    if (auto* b = playerTwoScore.Get()) b->text = floatText(score.y);
}

void EndScreenPanel::setLogos(int bannerIndexOne, int bannerImageTwo) {
    auto& resources = foundation::ResourcesPooler::Instance();
    if (auto* a = playerOneLogo.Get()) a->sprite = resources.GetBannerSprite(bannerIndexOne);
    if (auto* b = playerTwoLogo.Get()) b->sprite = resources.GetBannerSprite(bannerImageTwo);
}

void EndScreenPanel::setImages(glm::vec2 score) {
    show(winImage, score.x > score.y);
    show(loseImage, score.x < score.y);
    show(drawImage, score.x == score.y);
}

void EndScreenPanel::setColor() {
    const glm::u8vec4 c = _score.x > _score.y ? winColor : (_score.x < _score.y ? loseColor : drawColor);
    // Bytes become values from 0 to 1: a component of 110 turns into about 0.43.
    if (auto* bg = backgroundColor.Get()) bg->color = glm::vec4(c) / 255.0f;
}

void EndScreenPanel::setEffects() {
    auto* fx = effect.Get();
    if (!fx) return;
    if (_isWin) {
        if (!fx->ActiveSelf()) {
            fx->SetActive(true);
            tween::Rotate(*fx, glm::vec3(0.0f, 0.0f, 1.0f), 360.0f, kEffectTurnSeconds).SetLoops(-1);
        }
    } else if (fx->ActiveSelf()) {
        tween::Kill(*fx);
        fx->SetActive(false);
    }
}

void EndScreenPanel::reset() {
    if (auto* fx = effect.Get()) tween::Kill(*fx);
    _isWin = false;
    // The callback has already run by now; the panel stays up for these 0.2 s.
    foundation::BehaviourExtensions::Delay(
        *this, [this] { hide(); }, 0.2f);
}

void EndScreenPanel::hide() { Object().SetActive(false); }

}  // namespace game::match
