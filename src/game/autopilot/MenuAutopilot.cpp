/*
 * Drives the menu by queuing pointer steps and playing them back one per frame. Each Update first
 * lets busy() drain the queue and then the settling wait. Once both are spent, decide() looks at
 * the screen afresh and queues at most one tap or drag. The phase moves forward from Starting
 * through Team, Stadium and League to Done, and a step function that returns false means its
 * screen has nothing left to do. Screen positions are taken when an action is queued, so the wait
 * must let the previous action finish moving things first.
 */
#include "game/autopilot/MenuAutopilot.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/progress/UserStats.h"

namespace game::autopilot {

// Parses digits, then an optional point with one digit, then an optional M or B, and fails on
// anything left over. "1.2M" gives whole 1, tenths 2 and unit 1000000, so 1000000 + 2 * 100000 =
// 1200000. "1.25M" fails because the 5 stands where the suffix should be. On failure `out` keeps
// its old value.
bool MenuAutopilot::ReadNumber(const std::string& text, int& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    long long whole = 0;
    auto [q, ec] = std::from_chars(p, end, whole);
    if (ec != std::errc()) return false;
    long long tenths = 0;
    bool decimal = false;
    if (q != end && *q == '.') {
        if (q + 1 >= end || *(q + 1) < '0' || *(q + 1) > '9') return false;
        tenths = *(q + 1) - '0';
        decimal = true;
        q += 2;
    }
    long long unit = 1;
    if (q != end && (*q == 'M' || *q == 'B')) {
        unit = *q == 'M' ? 1000000LL : 1000000000LL;
        ++q;
    } else if (decimal) {
        // A decimal needs a suffix: "1.5" alone is refused, not rounded.
        return false;
    }
    if (q != end) return false;
    // Past the 32-bit range whatever the digits: no product that could overflow.
    const long long reach = std::numeric_limits<int>::max() / unit + 1;
    // For B the reach is 2 + 1 = 3, so "2.1B" passes intact as 2100000000, while "50B" is cut to 3
    // billion here and then to the int maximum below.
    whole = std::clamp(whole, -reach, reach);
    const long long value = whole * unit + tenths * (unit / 10);
    out = static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

void MenuAutopilot::Update() {
    // busy() has to be asked first: the Play tap is still in the queue when the phase becomes
    // Done, and testing the phase first would leave it unplayed.
    if (busy() || _phase == Phase::Done) return;
    if (_phase == Phase::Starting) {
        // Unscaled time keeps the delay running even when the game's time scale is zero.
        _started += Time().unscaledDeltaTime;
        if (_started < startDelay) return;
        engine::core::log::Info("menu autopilot: starts");
        _phase = Phase::Team;
    }
    decide();
}

// Feeds one pointer step per frame, then lets the screen settle.
bool MenuAutopilot::busy() {
    if (!_steps.empty()) {
        const PointerStep s = _steps.front();
        _steps.pop_front();
        auto& in = engine::input::PointerInput::Get();
        switch (s.kind) {
            case PointerStep::Move:
                in.MouseMove(s.at);
                break;
            case PointerStep::Down:
                in.MouseButton(0, true, s.at);
                break;
            case PointerStep::Up:
                in.MouseButton(0, false, s.at);
                break;
        }
        // The wait starts with the last step of an action, so the next decision comes only after
        // `settleFrames` further frames have passed.
        if (_steps.empty()) _wait = settleFrames;
        return true;
    }
    if (_wait > 0) {
        --_wait;
        return true;
    }
    return false;
}

void MenuAutopilot::decide() {
    // Reaching the cap skips any remaining purchases and merges and goes straight to League, where
    // the cap no longer applies.
    if (_actions >= maxActions && _phase != Phase::League) {
        engine::core::log::Warning("menu autopilot: gave up after {} actions", _actions);
        _phase = Phase::League;
    }
    switch (_phase) {
        case Phase::Team:
            if (teamStep()) return;
            if (auto* t = stadiumTab.Get()) tap(*t);
            _phase = Phase::Stadium;
            return;
        case Phase::Stadium:
            // One upgrade per run of the menu: after the purchase has settled, the flag sends the
            // next decision on to League.
            if (!_stadiumBought && stadiumStep()) return;
            if (auto* t = leagueTab.Get()) tap(*t);
            _phase = Phase::League;
            return;
        case Phase::League:
            // The phase stays League until Play can be pressed; until then each decision taps the
            // League tab again if that is pressable.
            if (auto* play = playButton.Get(); pressable(play)) {
                engine::core::log::Info("menu autopilot: Play");
                tap(*play);
                _phase = Phase::Done;
            } else if (auto* t = leagueTab.Get(); pressable(t)) {
                tap(*t);
            }
            return;
        default:
            return;
    }
}

bool MenuAutopilot::teamStep() {
    auto* buy = buyPlayerButton.Get();
    if (!buy || !buy->Object().ActiveInHierarchy()) {
        // Not on the Team screen (yet): open it.
        if (auto* t = teamTab.Get(); pressable(t)) {
            tap(*t);
            return true;
        }
        return false;
    }
    // Buying comes before merging, so pairs are looked for only when the visible buy button can't
    // be pressed.
    if (pressable(buy)) {
        tap(*buy);
        return true;
    }
    const std::vector<SeenFootballer> seen = SeeFootballers();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].level >= progress::kMaxPlayerLevel) continue;
        // Takes the first equal pair in list order: levels 1, 2, 1 drag the first figure onto the
        // third. It stops after one drag because a merge changes the board and makes the remaining
        // positions stale.
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[j].level != seen[i].level) continue;
            drag(seen[i].screen, seen[j].screen);
            return true;
        }
    }
    return false;
}

bool MenuAutopilot::stadiumStep() {
    auto* stadium = buyStadiumButton.Get();
    auto* tickets = buyTicketsButton.Get();
    if (!stadium || !stadium->Object().ActiveInHierarchy()) return false;
    int stadiumCost = 0, ticketsCost = 0;
    const bool stadiumOk = pressable(stadium) && stadiumPrice && ReadNumber(stadiumPrice->text, stadiumCost);
    const bool ticketsOk = pressable(tickets) && ticketsPrice && ReadNumber(ticketsPrice->text, ticketsCost);
    engine::ui::Button* choice = nullptr;
    // A button that can't be pressed or whose price can't be read drops out, leaving the other as
    // the choice. With both in play the lower price wins, and a tie goes to the stadium.
    if (stadiumOk && (!ticketsOk || stadiumCost <= ticketsCost)) {
        choice = stadium;
    } else if (ticketsOk) {
        choice = tickets;
    }
    if (!choice) return false;
    tap(*choice);
    _stadiumBought = true;
    return true;
}

// Press and release are separate steps so that they fall on different frames. The button's state
// is not checked here; callers that care ask pressable() first.
void MenuAutopilot::tap(const engine::ui::Button& button) {
    const glm::vec2 c = centre(button);
    _steps.push_back({PointerStep::Move, c});
    _steps.push_back({PointerStep::Down, c});
    _steps.push_back({PointerStep::Up, c});
    ++_actions;
}

void MenuAutopilot::drag(const glm::vec2& from, const glm::vec2& to) {
    _steps.push_back({PointerStep::Move, from});
    _steps.push_back({PointerStep::Down, from});
    // At least one step, which also avoids dividing by zero. With 14 frames the pointer advances
    // 1/14 of the way each frame, and the whole drag takes 18 steps including both ends.
    // DragDropSystem treats the gesture as a tap unless it travels beyond its slop.
    const int n = std::max(dragFrames, 1);
    for (int i = 1; i <= n; ++i) {
        _steps.push_back(
            {PointerStep::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n))});
    }
    _steps.push_back({PointerStep::Move, to});
    _steps.push_back({PointerStep::Up, to});
    ++_actions;
}

// The layout test matters because centre() reads the screen rectangle, which is where the tap will
// land.
bool MenuAutopilot::pressable(const engine::ui::Button* b) {
    if (!b || !b->interactable || !b->IsActiveAndEnabled() || !b->Object().ActiveInHierarchy()) return false;
    const auto* rect = b->Object().GetComponent<engine::ui::RectTransform>();
    return rect && rect->IsLaidOut();
}

glm::vec2 MenuAutopilot::centre(const engine::ui::Button& b) {
    const auto* rect = b.Object().GetComponent<engine::ui::RectTransform>();
    return rect ? rect->GetScreenRect().Center() : glm::vec2(0.0f);
}

std::vector<MenuAutopilot::SeenFootballer> MenuAutopilot::SeeFootballers() {
    std::vector<SeenFootballer> out;
    const auto* camera = engine::render::Camera::Main();
    auto* engine = engine::core::Engine::Current();
    if (!camera || !engine) return out;
    const glm::vec2 screen = engine->Service<engine::ui::UiSystem>().ScreenSize();
    for (auto* badge : engine->FindObjectsOfType<formation::DummyPlayerUI>()) {
        SeenFootballer f;
        const auto* text = badge->levelText.Get();
        if (!text || !ReadNumber(text->text, f.level)) continue;
        // The badge's object sits at the figure's root, on its stand: the drag picks it there.
        const glm::vec3 p = camera->WorldToScreenPoint(badge->GetTransform().Position(), screen);
        // Drops figures behind the camera or outside the screen, since a pointer could not reach
        // them there.
        if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) continue;
        f.screen = glm::vec2(p);
        out.push_back(f);
    }
    return out;
}

}  // namespace game::autopilot
