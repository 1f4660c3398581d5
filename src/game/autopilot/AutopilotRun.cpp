#include "game/autopilot/AutopilotRun.h"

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

void AutopilotRun::FixedUpdate() {
    if (!autoplay) return;
    auto* hud = _hud.Get();
    if (!hud || !hud->Object().ActiveInHierarchy()) return;
    auto* panel = hud->endGamePanel.Get();
    if (panel && panel->Object().ActiveInHierarchy()) return;
    steer(*hud);
}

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
        pressContinue(*hud);
    } else {
        _panelSince = -1.0;
    }
}

bool AutopilotRun::look() {
    if (_seen.stick && _seen.ball && !_seen.footballers.empty()) return true;
    auto& engine = GetEngine();
    _seen = Seen{};
    _seen.stick = engine.FindObjectOfType<engine::ui::Joystick>();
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
    const glm::vec2 input = Steer(_view);

    auto& in = engine::input::PointerInput::Get();
    auto* area = stick->Object().GetComponent<engine::ui::RectTransform>();
    if (!area || !area->IsLaidOut()) return;
    const auto rect = area->GetScreenRect();
    if (!_fingerDown) {
        // Low in the middle of the screen, where a thumb rests, clear of the HUD's buttons.
        _pressPoint = glm::vec2(rect.min.x + rect.Size().x * 0.5f, rect.min.y + rect.Size().y * 0.68f);
        _fingerAt = _pressPoint;
        in.TouchDown(kSteerFinger, _pressPoint);
        _fingerDown = true;
        return;
    }
    // One ring radius is full deflection; the ring is on screen while the finger is down.
    float radius = 0.1f * rect.Size().x;
    if (auto* ring = stick->background.Get(); ring && ring->IsLaidOut())
        radius = 0.5f * ring->GetScreenRect().Size().x;
    const glm::vec2 to = _pressPoint + glm::vec2(input.x, -input.y) * radius;
    if (to != _fingerAt) {
        _fingerAt = to;
        in.TouchMove(kSteerFinger, to);
    }
}

void AutopilotRun::liftFinger() {
    if (!_fingerDown) return;
    engine::input::PointerInput::Get().TouchUp(kSteerFinger, _fingerAt);
    _fingerDown = false;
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
