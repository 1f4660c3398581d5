/*
 * Lets keys and pad buttons work the menu by clicking the same on-screen buttons a player would
 * press. Each frame Update takes the bar's current tab, picks at most one target button, and hands
 * it to press, which ignores a button that is missing or not showing.
 */
#include "game/menu/MenuKeys.h"

#include "engine/core/SceneObject.h"
#include "engine/input/KeyInput.h"
#include "game/menu/MenuDownButtons.h"

namespace game::menu {

using engine::input::Key;
using engine::input::KeyInput;
using engine::input::PadButton;

namespace {
// Tabs in the bar's order, left to right.
constexpr ScreenType kOrder[] = {ScreenType::Stadium, ScreenType::League, ScreenType::Team};

// A screen that is not in the bar counts as position 0, so stepping from it behaves as if Stadium
// were shown.
int position(ScreenType s) {
    for (int i = 0; i < 3; ++i)
        if (kOrder[i] == s) return i;
    return 0;
}
}  // namespace

void MenuKeys::Update() {
    auto* b = bar.Get();
    if (!b) return;
    const KeyInput& keys = KeyInput::Get();
    const ScreenType shown = b->ActivePanel();
    // One chain, so a frame causes at most one click; with several keys down the earliest test
    // wins, digits before stepping and stepping before the main button.
    if (keys.GetKeyDown(Key::Digit1)) {
        press(tab(ScreenType::Stadium));
    } else if (keys.GetKeyDown(Key::Digit2)) {
        press(tab(ScreenType::League));
    } else if (keys.GetKeyDown(Key::Digit3)) {
        press(tab(ScreenType::Team));
    } else if (keys.GetKeyDown(Key::Tab) || keys.GetPadButtonDown(PadButton::DpadRight)) {
        // The remainder wraps the step: from Team, (2 + 1) % 3 = 0 leads to Stadium.
        press(tab(kOrder[(position(shown) + 1) % 3]));
    } else if (keys.GetPadButtonDown(PadButton::DpadLeft)) {
        // Adding 2 is one step back without going negative: from Stadium, (0 + 2) % 3 = 2 leads to
        // Team.
        press(tab(kOrder[(position(shown) + 2) % 3]));
    } else if (keys.GetKeyDown(Key::Enter) || keys.GetPadButtonDown(PadButton::South)) {
        press(mainButton(shown));
    }
}

engine::ui::Button* MenuKeys::tab(ScreenType screen) const {
    switch (screen) {
        case ScreenType::Stadium:
            return stadiumTab.Get();
        case ScreenType::League:
            return leagueTab.Get();
        case ScreenType::Team:
            return teamTab.Get();
    }
    return nullptr;
}

// The main button depends on the screen showing; an unlisted screen or an unset reference gives
// null, which press ignores.
engine::ui::Button* MenuKeys::mainButton(ScreenType screen) const {
    switch (screen) {
        case ScreenType::Stadium:
            return stadiumMain.Get();
        case ScreenType::League:
            return leagueMain.Get();
        case ScreenType::Team:
            return teamMain.Get();
    }
    return nullptr;
}

// A button that is not on screen cannot be pressed by a key either.
void MenuKeys::press(engine::ui::Button* button) {
    // Both tests are needed: the button must itself be enabled, and no parent may be hidden.
    if (button && button->IsActiveAndEnabled() && button->Object().ActiveInHierarchy()) button->Click();
}

}  // namespace game::menu
