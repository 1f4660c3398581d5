/*
 * Each frame works out afresh which hints to show from the visible screen, the team screen's state
 * and the stored flags, so no screen has to notify it. Separately, HintPulse runs an endless tween
 * while its object is enabled and puts position and scale back when it is disabled.
 */
#include "game/menu/MenuGuidance.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/fx/Tweener.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/LeagueScreen.h"
#include "game/menu/TeamScreen.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"

namespace game::menu {

namespace prefs = engine::storage::prefs;

namespace {
bool shownNow(const engine::core::Ref<engine::core::SceneObject>& o) { return o && o->ActiveSelf(); }
void show(engine::core::Ref<engine::core::SceneObject>& o, bool shown) {
    // Called every frame, so SetActive is used only when the state really changes; that keeps a
    // pulsing hint from being restarted.
    if (auto* obj = o.Get(); obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}
bool onScreen(const engine::core::Component* screen) { return screen && screen->Object().ActiveSelf(); }
}  // namespace

void MenuGuidance::LateUpdate() {
    TeamScreen* team = teamScreen.Get();
    const bool onTeam = onScreen(team);
    const bool onLeague = onScreen(leagueScreen.Get());
    // onTeam is false for a null screen, so the later terms are not evaluated and team is not
    // dereferenced.
    const bool buy = onTeam && team->CanBuyPlayer() && team->PurchasesThisVisit() == 0;
    const bool changed = prefs::GetInt(progress::StoreKeys::TeamChangedSinceMatch, 0) == 1;
    show(buyHint, buy);
    // A record from before the hints with purchases in it has bought its first footballer already.
    const bool firstBuy = prefs::GetInt(progress::StoreKeys::HintBuyDone, 0) != 1 &&
                          progress::UserStats::Instance().PlayersPurchased == 0;
    show(buyBubble, buy && firstBuy);
    // One hand at a time: buying first, then playing with the new team.
    show(leagueHint, changed && !onLeague && !buy);
    show(playHint, changed && onLeague);
}

bool MenuGuidance::BuyHintShown() const { return shownNow(buyHint); }
bool MenuGuidance::LeagueHintShown() const { return shownNow(leagueHint); }
bool MenuGuidance::PlayHintShown() const { return shownNow(playHint); }

void HintPulse::OnEnable() {
    auto* rect = Object().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // Taken on the first enable only, so an enable that finds the hint displaced does not shift
    // its rest point.
    if (!_hasRest) {
        _rest = rect->anchoredPosition;
        _hasRest = true;
    }
    engine::fx::tween::Kill(Object());
    engine::core::Ref<engine::ui::RectTransform> ref(rect);
    // Copied when the tween starts: changes to bob, swell or period take effect at the next
    // enable.
    const glm::vec2 rest = _rest, nudge = bob;
    const float grow = swell;
    engine::fx::Tweener::Get()
        .Value(*this, 0.0f, 1.0f, period,
               [ref, rest, nudge, grow](float t) {
                   auto* r = ref.Get();
                   if (!r) return;
                   // At t = 0.25 this is 0.5, at 0.5 it is 1. It is 0 at both ends, so one loop
                   // runs into the next without a jump; the default swell peaks at a scale of
                   // 1.12.
                   const float wave = 0.5f - 0.5f * std::cos(t * 6.2831853f);  // 0 -> 1 -> 0
                   r->anchoredPosition = rest + nudge * wave;
                   r->Object().GetTransform().SetLocalScale(glm::vec3(1.0f + grow * wave));
               })
        .SetLoops(-1);
}

void HintPulse::OnDisable() {
    // Stopped before the reset, so no further step can overwrite the restored values.
    engine::fx::tween::Kill(Object());
    if (auto* rect = Object().GetComponent<engine::ui::RectTransform>(); rect && _hasRest) {
        rect->anchoredPosition = _rest;
        rect->Object().GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

}  // namespace game::menu
