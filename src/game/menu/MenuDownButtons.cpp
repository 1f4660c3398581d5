/*
 * Runs the tab bar: a press takes the tint off the old tab, calls the screen-change callback, then
 * records and tints the new tab. Init has to run before the first press, because it supplies the
 * callback, the starting tab and the resting colour that all three tabs share. The attention marks
 * are driven by stored flags, so they stay hidden in later sessions.
 */
#include "game/menu/MenuDownButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/KeyValueStore.h"
#include "game/progress/StoreKeys.h"

namespace game::menu {

namespace prefs = engine::storage::prefs;
using progress::StoreKeys;

Color32 Color32::FromColor(const glm::vec4& c) {
    // For example 0.5 gives 127.5, which rounds to 128; clamping first keeps values such as 1.2
    // from overflowing the byte.
    auto byte = [](float v) {
        // nearbyint rounds halves to even in the default rounding mode.
        return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

glm::vec4 Color32::ToColor() const {
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                     static_cast<float>(a)) /
           255.0f;
}

void MenuDownButtons::Init(std::function<void(ScreenType)> onChangeScreenButton, ScreenType activePanel) {
    // Sampled before any tab is tinted. If the active tab is Stadium, reading it after
    // setPanelActive would keep the selected colour as the normal one.
    if (auto* img = stadiumButton.Get()) _normalColor = Color32::FromColor(img->color);
    _onChangeScreenButton = std::move(onChangeScreenButton);
    _activePanel = activePanel;
    setPanelActive(_activePanel, true);
    // A key that was never written reads as 0, so the mark shows until a press stores 1.
    if (auto* mark = stadiumButtonInfoImage.Get())
        mark->SetActive(prefs::GetInt(StoreKeys::StadiumPanelClicked, 0) != 1);
    if (auto* mark = leagueButtonInfoImage.Get())
        mark->SetActive(prefs::GetInt(StoreKeys::LeaguePanelClicked, 0) != 1);
}

void MenuDownButtons::Stadium_Button() {
    // The store is written only while the mark is showing, so later presses skip it.
    if (auto* mark = stadiumButtonInfoImage.Get(); mark && mark->ActiveSelf()) {
        mark->SetActive(false);
        prefs::SetInt(StoreKeys::StadiumPanelClicked, 1);
    }
    press(ScreenType::Stadium);
}

void MenuDownButtons::League_Button() {
    if (auto* mark = leagueButtonInfoImage.Get(); mark && mark->ActiveSelf()) {
        mark->SetActive(false);
        prefs::SetInt(StoreKeys::LeaguePanelClicked, 1);
    }
    press(ScreenType::League);
}

void MenuDownButtons::Team_Button() { press(ScreenType::Team); }

void MenuDownButtons::press(ScreenType screen) {
    // The old tab is cleared first, so pressing the tab that is already active still ends with it
    // tinted.
    setPanelActive(_activePanel, false);
    // During the callback ActivePanel() still returns the previous screen.
    if (_onChangeScreenButton) _onChangeScreenButton(screen);
    _activePanel = screen;
    setPanelActive(screen, true);
}

void MenuDownButtons::setPanelActive(ScreenType panel, bool isActive) {
    const glm::vec4 tint = (isActive ? selectedColor : _normalColor).ToColor();
    engine::ui::Image* img = nullptr;
    switch (panel) {
        case ScreenType::Stadium:
            img = stadiumButton.Get();
            break;
        case ScreenType::League:
            img = leagueButton.Get();
            break;
        case ScreenType::Team:
            img = teamButton.Get();
            break;
        default:
            return;
    }
    if (img) img->color = tint;
}

}  // namespace game::menu
