#include "game/autopilot/AutopilotRun.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/MatchSteering.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/ball/GoalObject.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/match/hud/GameplayUI.h"

namespace game::autopilot {

namespace {
// The autopilot's finger; a phone hands out small ids, far from this one.
constexpr std::int64_t kSteerFinger = 9001;
constexpr std::int64_t kTapFinger = 9002;

glm::vec2 ground(const glm::vec3& p) { return glm::vec2(p.x, p.z); }
}  // namespace

void AutopilotRun::Update() {
    auto& engine = GetEngine();
    auto& config = foundation::GameConfig::Instance();
    if (matches && config.SettledMatches() >= *matches) {
        liftFinger();
        // Quit once the menu has loaded (the quit waits until the record is in the file): the
        // run ends in a state a player could leave it in.
        if (!_quitAsked && !engine.HasPendingSceneLoad()) {
            _quitAsked = true;
            engine::core::log::Info("autopilot: {} matches settled, quitting", config.SettledMatches());
            engine::app::App::RequestQuit();
        }
        return;
    }
    if (!autoplay) return;

    auto* hud = _hud.Get();
    if (!hud) {
        hud = engine.FindObjectOfType<match::GameplayUI>();
        _hud = hud;
        _seen = Seen{};
        _fingerDown = false;
        _panelSince = -1.0;
        _continueFrames = 0;
    }
    if (!hud) {
        inMenu();
        return;
    }
    _menuSince = -1.0;
    auto* panel = hud->endGamePanel.Get();
    if (panel && panel->Object().ActiveInHierarchy()) {
        liftFinger();
        reportStick();
        pressContinue(*hud);
    } else {
        _panelSince = -1.0;
        if (hud->Object().ActiveInHierarchy()) steer(*hud);
    }
}

void AutopilotRun::OnApplicationQuit() { reportStick(); }

bool AutopilotRun::look() {
    if (_seen.stick && _seen.ball && !_seen.footballers.empty()) return true;
    auto& engine = GetEngine();
    _seen = Seen{};
    _seen.stick = engine.FindObjectOfType<engine::ui::Joystick>();
    if (auto* stick = _seen.stick.Get())
        _seen.stickArea = stick->Object().GetComponent<engine::ui::RectTransform>();
    _seen.ball = engine.FindObjectOfType<match::BallObject>();
    for (auto* goal : engine.FindObjectsOfType<match::GoalObject>()) {
        if (!goal->IsUserGoal()) _seen.opponentGoal = ground(goal->GetTransform().Position());
    }
    for (auto* f : engine.FindObjectsOfType<match::FormationPlayerObject>()) {
        if (f->IsPlayer()) _seen.footballers.emplace_back(&f->Object());
    }
    return _seen.stick && _seen.ball && !_seen.footballers.empty();
}

void AutopilotRun::steer(match::GameplayUI& hud) {
    (void)hud;
    if (!look()) return;
    auto* stick = _seen.stick.Get();
    _view.ball = ground(_seen.ball->GetTransform().Position());
    _view.opponentGoal = _seen.opponentGoal;
    _view.footballers.clear();
    for (const auto& f : _seen.footballers) {
        if (auto* o = f.Get()) _view.footballers.push_back(ground(o->GetTransform().Position()));
    }

    auto& in = engine::input::PointerInput::Get();
    auto* area = _seen.stickArea.Get();
    if (!area || !area->IsLaidOut()) return;
    if (!_fingerDown) {
        const auto rect = area->GetScreenRect();
        // Low in the middle of the screen, where a thumb rests, clear of the HUD's buttons.
        _pressPoint = glm::vec2(rect.min.x + rect.Size().x * 0.5f, rect.min.y + rect.Size().y * 0.68f);
        _fingerAt = _pressPoint;
        _asked = glm::vec2(0.0f);
        in.TouchDown(kSteerFinger, _pressPoint);
        _fingerDown = true;
        _ringSeen = false;
        _waitFrames = 0;
        return;
    }
    // A person moves the thumb once the ring is under it; a press the stick refused (play was
    // paused) is lifted and tried again.
    auto* ring = stick->background.Get();
    const bool ringShown = ring && ring->Object().ActiveInHierarchy() && ring->IsLaidOut() &&
                           glm::distance(ring->GetScreenRect().Center(), _pressPoint) < 2.0f;
    if (!_ringSeen) {
        if (!ringShown) {
            if (++_waitFrames > 30) liftFinger();
            return;
        }
        _ringSeen = true;
    }
    if (!ringShown) return;
    watchKnob(*stick);

    // One ring radius is full deflection.
    const float radius = 0.5f * ring->GetScreenRect().Size().x;
    const glm::vec2 input = Steer(_view);
    const glm::vec2 to = _pressPoint + glm::vec2(input.x, -input.y) * radius;
    _asked = input;
    _pendingAsks.push_back(AskedAt{Time().frameCount, input});
    if (to != _fingerAt) {
        _fingerAt = to;
        in.TouchMove(kSteerFinger, to);
    }
}

// The knob shows what the stick took: a move fed in one frame reaches the UI in the next, and this
// frame's game code runs before this frame's UI.
void AutopilotRun::watchKnob(const engine::ui::Joystick& stick) {
    const auto* ring = stick.background.Get();
    const auto* knob = stick.handle.Get();
    if (!ring || !knob || !knob->IsLaidOut()) return;
    const std::int64_t handled = Time().frameCount - 2;
    std::size_t used = 0;
    const AskedAt* last = nullptr;
    while (used < _pendingAsks.size() && _pendingAsks[used].frame <= handled) last = &_pendingAsks[used++];
    if (!last) return;
    const auto ringRect = ring->GetScreenRect();
    const float radius = std::max(1.0f, 0.5f * ringRect.Size().x * stick.handleRange);
    const glm::vec2 off = (knob->GetScreenRect().Center() - ringRect.Center()) / radius;
    _stickErrors.push_back(glm::length(glm::vec2(off.x, -off.y) - last->asked));
    // Keep the last one handled: it stays on the knob until a newer one arrives.
    _pendingAsks.erase(_pendingAsks.begin(), _pendingAsks.begin() + static_cast<std::ptrdiff_t>(used - 1));
}

float AutopilotRun::MedianStickError() const {
    if (_stickErrors.empty()) return -1.0f;
    std::vector<float> sorted = _stickErrors;
    const auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), mid, sorted.end());
    return *mid;
}

void AutopilotRun::reportStick() {
    if (_stickErrors.empty()) return;
    engine::core::log::Info(
        "autopilot: the knob was off what the finger asked by {:.3f} (median of {} frames)",
        MedianStickError(), _stickErrors.size());
    _stickErrors.clear();
}

void AutopilotRun::liftFinger() {
    _pendingAsks.clear();
    if (!_fingerDown) return;
    engine::input::PointerInput::Get().TouchUp(kSteerFinger, _fingerAt);
    _fingerDown = false;
    _ringSeen = false;
    _asked = glm::vec2(0.0f);
}

void AutopilotRun::pressContinue(match::GameplayUI& hud) {
    auto* panel = hud.endGamePanel.Get();
    auto* button = panel ? panel->continueButton.Get() : nullptr;
    if (!button || !button->IsLaidOut()) return;
    const double now = Time().realtimeSinceStartup;
    if (_panelSince < 0.0) _panelSince = now;
    if (now - _panelSince < continueWait) return;
    auto& in = engine::input::PointerInput::Get();
    const glm::vec2 at = button->GetScreenRect().Center();
    if (_continueFrames == 0) {
        in.TouchDown(kTapFinger, at);
        _continueFrames = 1;
    } else if (_continueFrames == 1) {
        in.TouchUp(kTapFinger, at);
        _continueFrames = 2;
    }
}

void AutopilotRun::inMenu() {
    auto& engine = GetEngine();
    if (engine.HasPendingSceneLoad()) return;
    if (engine.FindObject(kMenuAutopilotName)) return;  // the menu's own autopilot plays the menu
    const double now = Time().realtimeSinceStartup;
    if (_menuSince < 0.0) _menuSince = now;
    if (now - _menuSince < menuWait) return;
    _menuSince = -1.0;
    // What the League screen's Play does, until the menu's autopilot presses it.
    foundation::SendGameStarted();
    foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Play);
}

}  // namespace game::autopilot
