/*
 * Plays the menu's short effects with tweens, particle emitters and temporary objects. Each public
 * operation raises its event, then starts pops and puffs; Merge and Reward also schedule later
 * steps through tween completions. Those completions hold Refs and test them again, because a
 * figure, label or card may be gone by the time they run. Ghosts and coins are created here and
 * destroyed here when their flight ends.
 */
#include "game/menu/MenuFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Tweener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/NumberText.h"

namespace game::menu {

using engine::core::SceneObject;
using formation::FormationDummyPlayer;
namespace fx = engine::fx;
namespace ui = engine::ui;

namespace {
// In radians, about 137.5 degrees; successive multiples of it do not line up, so neighbouring
// coins point in different directions.
constexpr float kGoldenAngle = 2.39996323f;
constexpr float kCoinSize = 96.0f;
constexpr float kStartDelay = 0.3f;  // the menu shows itself before the coins take off

// Effects belong at the foot of the stand; a figure without one falls back to its own position.
glm::vec3 standPoint(const FormationDummyPlayer& figure) {
    if (const formation::PlayerStand* s = figure.Stand()) return s->GetTransform().Position();
    return figure.GetTransform().Position();
}
bool drawnWithin(const engine::render::MeshRenderer& r, const SceneObject& root) {
    if (!r.Enabled()) return false;
    // Walks up from the renderer's object and stops before root, so root's own inactive state is
    // ignored while a hidden child or a hidden parent in between still rules the renderer out.
    for (const SceneObject* o = &r.Object(); o && o != &root; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}
}  // namespace

float MenuFeedback::BackOut(float t) {
    // With this constant the curve peaks at about 1.10 near t = 0.58 before settling. At t = 0, u
    // is -1 and the terms give 1 - 2.70158 + 1.70158 = 0.
    const float c = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void MenuFeedback::raise(FeedbackEvent e) {
    if (onEvent) onEvent(e);
}

void MenuFeedback::pop(SceneObject& target, float seconds, float from) {
    // Stops whatever still animates this object, so two tweens never write its scale in the same
    // frame.
    fx::tween::Kill(target);
    target.GetTransform().SetLocalScale(glm::vec3(from));
    // Ends on exactly the resting scale whatever the ease did on the way.
    engine::core::Ref<SceneObject> ref(&target);
    // Owned by a component of the target, so killing the target's tweens stops an earlier pop.
    engine::core::Component* owner = target.GetComponent<engine::core::Component>();
    if (!owner) owner = this;
    fx::Tweener::Get()
        .Value(*owner, 0.0f, 1.0f, seconds,
               [ref, from](float t) {
                   // Overshoot is in proportion to the distance travelled: from 0 the scale peaks
                   // near 1.10, from 0.85 near 1.015, and from 1.6 it dips to about 0.94 before
                   // returning to 1.
                   if (SceneObject* o = ref.Get())
                       o->GetTransform().SetLocalScale(glm::vec3(from + (1.0f - from) * BackOut(t)));
               })
        .OnComplete([ref] {
            if (SceneObject* o = ref.Get()) o->GetTransform().SetLocalScale(glm::vec3(1.0f));
        });
}

void MenuFeedback::puff(fx::ParticleSystem* emitter, const glm::vec3& at, int count, const glm::vec4* tint) {
    if (!emitter) return;
    emitter->GetTransform().SetPosition(at);
    if (tint) {
        emitter->settings.colorA = *tint;
        // The second colour is 45% of the way to white, so a channel of 0.2 becomes 0.56. The
        // settings stay on the emitter, so a later puff without a tint keeps the last colours
        // given.
        emitter->settings.colorB = glm::mix(*tint, glm::vec4(1.0f), 0.45f);
    }
    emitter->Emit(count);
}

void MenuFeedback::Purchase(FormationDummyPlayer& figure) {
    raise(FeedbackEvent::Purchase);
    pop(figure.Object(), popSeconds);
    puff(dust.Get(), standPoint(figure), 18);
}

// Builds a flat object with one child per visible renderer. The caller has to destroy it; Merge
// does so when the flight ends.
SceneObject& MenuFeedback::ghostOf(FormationDummyPlayer& figure) {
    // A copy of what the figure draws and nothing else: no collider to pick, no pool to return to.
    SceneObject& ghost = GetEngine().CreateObject("MergeGhost");
    // Placed before the parts are added: they are given world positions, and moving the parent
    // afterwards would carry them away from the figure.
    ghost.GetTransform().SetPosition(figure.GetTransform().Position());
    for (auto* r : figure.Object().GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        // The figure itself is back in its pool (inactive): only what it drew while standing counts.
        if (!drawnWithin(*r, figure.Object())) continue;
        SceneObject& part = GetEngine().CreateObject("Part", &ghost);
        const auto& t = r->GetTransform();
        part.GetTransform().SetPosition(t.Position());
        part.GetTransform().SetRotation(t.Rotation());
        // The parts hang directly under the ghost, without the figure's own hierarchy, so the
        // scale accumulated there has to be copied as one value.
        part.GetTransform().SetLocalScale(t.LossyScale());
        auto* copy = part.AddComponent<engine::render::MeshRenderer>(r->mesh, r->material, r->color);
        copy->castShadows = r->castShadows;
    }
    return ghost;
}

// Works in two stages: copies of both figures fly to the meeting point while the merged one is
// hidden, then a completion after flySeconds removes the copies and reveals it. The level passed
// in is the new one.
void MenuFeedback::Merge(FormationDummyPlayer& dragged, FormationDummyPlayer& target,
                         FormationDummyPlayer& merged, std::int32_t level) {
    raise(FeedbackEvent::MergeFly);
    // The copies meet 0.8 units above the stand, and the same point is used again for the flash
    // and the burst.
    const glm::vec3 meet = standPoint(merged) + glm::vec3(0.0f, 0.8f, 0.0f);
    SceneObject* ghosts[2] = {&ghostOf(dragged), &ghostOf(target)};
    for (SceneObject* g : ghosts) {
        fx::tween::Move(*g, meet, flySeconds);
        fx::tween::Scale(*g, glm::vec3(0.6f), flySeconds);
    }
    // Until they meet the new footballer is not there, and its badge still shows the old level.
    fx::tween::Kill(merged.Object());
    // Hidden by scale, not by deactivating it, so the figure stays active on the board during the
    // flight; the pop in the completion brings it back to 1.
    merged.Object().GetTransform().SetLocalScale(glm::vec3(0.0f));
    formation::DummyPlayerUI* badge = merged.ui.Get();
    if (badge && badge->levelText) badge->levelText->text = std::to_string(level - 1);
    engine::core::Ref<SceneObject> a(ghosts[0]), b(ghosts[1]);
    engine::core::Ref<FormationDummyPlayer> born(&merged);
    engine::core::Ref<formation::DummyPlayerUI> badgeRef(badge);
    // Without a step function this tween is just a timer. It lasts as long as the moves above, so
    // the impact falls when the copies arrive.
    fx::Tweener::Get()
        .Value(*this, 0.0f, 1.0f, flySeconds, nullptr)
        .OnComplete([this, a, b, born, badgeRef, level, meet] {
            if (SceneObject* g = a.Get()) GetEngine().Destroy(g);
            if (SceneObject* g = b.Get()) GetEngine().Destroy(g);
            raise(FeedbackEvent::MergeImpact);
            // Levels count from 1 and the list from 0, so level 3 takes entry 2. A level outside
            // the list bursts in white instead of reading past the end.
            const glm::vec4 colour = level >= 1 && level <= static_cast<int>(levelColors.size())
                                         ? levelColors[static_cast<std::size_t>(level - 1)]
                                         : glm::vec4(1.0f);
            puff(flash.Get(), meet, 1);
            puff(burst.Get(), meet, 48, &colour);
            if (FormationDummyPlayer* f = born.Get()) {
                pop(f->Object(), popSeconds);
                puff(dust.Get(), standPoint(*f), 12);
            }
            if (formation::DummyPlayerUI* ui = badgeRef.Get()) {
                if (ui->levelText) ui->levelText->text = std::to_string(level);
                // Starts larger than its resting size, so the badge appears to shrink into place
                // when the number changes.
                if (ui->levelBackground) pop(ui->levelBackground->Object(), popSeconds, 1.6f);
            }
        });
}

void MenuFeedback::StadiumUpgrade(SceneObject* model, SceneObject* card) {
    raise(FeedbackEvent::StadiumUpgrade);
    if (card) pop(*card, popSeconds, 0.85f);
    // The model is optional: without one the event is still raised and the card still pops, but
    // there is no build-up or dust.
    if (!model) return;
    // Rises out of the ground: height from nothing, with a little overshoot, width as it is.
    fx::tween::Kill(*model);
    engine::core::Ref<SceneObject> ref(model);
    // Set at once so the full-height model is not seen before the first step. The height starts at
    // 0.02 and never falls below it, which keeps the model from being squashed completely flat.
    model->GetTransform().SetLocalScale({1.0f, 0.02f, 1.0f});
    engine::core::Component* owner = model->GetComponent<engine::core::Component>();
    if (!owner) owner = this;
    fx::Tweener::Get()
        .Value(*owner, 0.0f, 1.0f, buildSeconds,
               [ref](float t) {
                   if (SceneObject* o = ref.Get())
                       o->GetTransform().SetLocalScale({1.0f, std::max(0.02f, BackOut(t)), 1.0f});
               })
        .OnComplete([ref] {
            if (SceneObject* o = ref.Get()) o->GetTransform().SetLocalScale(glm::vec3(1.0f));
        });
    // Dust where the stands rise, on both sides of the pitch and behind both goals.
    const glm::vec3 centre = model->GetTransform().Position();
    for (const glm::vec3 side : {glm::vec3(-28.0f, 0.0f, 0.0f), glm::vec3(28.0f, 0.0f, 0.0f),
                                 glm::vec3(0.0f, 0.0f, -42.0f), glm::vec3(0.0f, 0.0f, 42.0f)})
        puff(dust.Get(), centre + side, 16);
}

void MenuFeedback::TicketsUpgrade(SceneObject* card) {
    raise(FeedbackEvent::TicketsUpgrade);
    if (card) pop(*card, popSeconds, 0.85f);
}

// Puts the counter back to the old total, then schedules one launch per coin. With the default
// timings the first leaves at 0.3 s and the tenth at 0.84 s, landing at about 1.39 s. An unchanged
// total plays nothing and raises no event.
void MenuFeedback::Reward(ui::Label& counter, std::int32_t from, std::int32_t to) {
    if (to == from) return;
    counter.text = foundation::ShortNumber(from);
    _countText = counter.text;
    // At least one coin flies even if the setting is zero or negative; this also keeps the
    // division in launchCoin away from zero.
    const int n = std::max(coinsPerReward, 1);
    engine::core::Ref<ui::Label> label(&counter);
    for (int i = 0; i < n; ++i) {
        fx::Tweener::Get()
            .Value(*this, 0.0f, 1.0f, kStartDelay + coinStagger * static_cast<float>(i), nullptr)
            .OnComplete([this, i, label, from, to] {
                if (ui::Label* l = label.Get()) launchCoin(i, *l, from, to);
            });
    }
}

void MenuFeedback::launchCoin(int index, ui::Label& counter, std::int32_t from, std::int32_t to) {
    SceneObject* layer = overlay.Get();
    // Aims at the counter's parent when there is one, so coins head for the middle of the whole
    // pill and not of the text.
    auto* counterRect = counter.Object().Parent()
                            ? counter.Object().Parent()->GetComponent<ui::RectTransform>()
                            : counter.Object().GetComponent<ui::RectTransform>();
    if (!layer || !counterRect) return;
    if (index == 0) raise(FeedbackEvent::CoinFly);
    ui::Image& coin =
        ui::build::CreateImage(*layer, "FlyingCoin", glm::vec4(1.0f), coinSprite, glm::vec2(kCoinSize));
    // Coins cross the menu's buttons and must not catch the presses meant for them.
    coin.raycastTarget = false;
    auto* rect = coin.Object().GetComponent<ui::RectTransform>();
    // A ring of coins around the middle, laid out by the golden angle: spread, but the same every run.
    const float angle = kGoldenAngle * static_cast<float>(index);
    // Each coin starts 16 units further out than the one before: 40 for the first, 184 for the
    // tenth.
    const float radius = 40.0f + 16.0f * static_cast<float>(index);
    rect->anchoredPosition = glm::vec2(std::cos(angle), std::sin(angle)) * radius;
    // The counter sits elsewhere in the layout, so its screen centre is converted into the coin's
    // own anchored coordinates before the move.
    const glm::vec2 target = rect->AnchoredPositionAt(counterRect->GetScreenRect().Center());
    // Read again for each coin, so coinsPerReward has to stay unchanged while a reward is playing;
    // otherwise the coin treated as last would no longer match the number launched.
    const int n = std::max(coinsPerReward, 1);
    engine::core::Ref<SceneObject> coinRef(&coin.Object());
    engine::core::Ref<ui::Label> label(&counter);
    engine::core::Ref<SceneObject> pill(counter.Object().Parent());
    fx::tween::MoveAnchored(*rect, target, coinSeconds)
        .OnComplete([this, coinRef, label, pill, index, n, from, to] {
            if (SceneObject* c = coinRef.Get()) GetEngine().Destroy(c);
            raise(FeedbackEvent::CoinArrived);
            const bool last = index + 1 >= n;
            // Going from 100 to 150 with ten coins, the third shows 100 + 50 * 3 / 10 = 115. The
            // product is taken in 64 bits because a large difference times the index could
            // overflow 32, and the last coin writes the total directly.
            const std::int64_t shown =
                last ? to : from + (static_cast<std::int64_t>(to) - from) * (index + 1) / n;
            ui::Label* l = label.Get();
            if (l && l->text == _countText) {
                l->text = foundation::ShortNumber(shown);
                _countText = l->text;
            }
            // Coins land closer together than this pop lasts, so each arrival restarts it from
            // 1.12.
            if (SceneObject* p = pill.Get()) pop(*p, 0.18f, 1.12f);
            if (last) raise(FeedbackEvent::CountUpDone);
        });
    fx::tween::Scale(coin.Object(), glm::vec3(0.7f), coinSeconds);
}

}  // namespace game::menu
