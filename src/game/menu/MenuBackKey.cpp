/*
 * Polls the back key once per frame and lets Back take a single step, returning at the first case
 * that applies: open question, open settings, another tab, then the quit question.
 */
#include "game/menu/MenuBackKey.h"

#include "engine/core/SceneObject.h"
#include "engine/input/KeyInput.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/SettingsPanel.h"

namespace game::menu {

using engine::input::KeyInput;

void MenuBackKey::Update() {
    const KeyInput& keys = KeyInput::Get();
    if (keys.GetKeyDown(engine::input::Key::Escape) || keys.GetPadButtonDown(engine::input::PadButton::Back))
        Back();
}

void MenuBackKey::Back() {
    auto* question = confirm.Get();
    if (question && question->IsShown()) {
        question->No_Button();
        return;
    }
    if (auto* panel = settings.Get(); panel && panel->IsOpen()) {
        panel->Close();
        return;
    }
    auto* b = bar.Get();
    if (b && b->ActivePanel() != ScreenType::Team) {
        if (auto* tab = teamTab.Get()) tab->Click();
        return;
    }
    if (question) {
        // The callback is copied into the question, so the answer does not depend on this
        // component, and an empty one does nothing.
        question->Show("QUIT THE GAME?", "QUIT", [quit = onQuit] {
            if (quit) quit();
        });
    }
}

}  // namespace game::menu
