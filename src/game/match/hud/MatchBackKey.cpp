#include "game/match/hud/MatchBackKey.h"

#include "engine/core/SceneObject.h"
#include "engine/input/KeyInput.h"
#include "game/match/hud/GameplayUI.h"

namespace game::match {

using engine::input::KeyInput;

void MatchBackKey::Update() {
    const KeyInput& keys = KeyInput::Get();
    if (keys.GetKeyDown(engine::input::Key::Escape) || keys.GetPadButtonDown(engine::input::PadButton::Back))
        Back();
}

void MatchBackKey::Back() {
    auto* question = confirm.Get();
    if (question && question->IsShown()) {
        question->No_Button();
        return;
    }
    auto* ui = hud.Get();
    if (!ui) return;
    auto* end = ui->endGamePanel.Get();
    if (end && end->Object().ActiveInHierarchy()) {
        end->Continue_Button();
        return;
    }
    if (question) {
        question->Show("LEAVE THE MATCH?", "LEAVE", [h = engine::core::Ref<GameplayUI>(ui)] {
            if (auto* g = h.Get()) g->Refresh_Button();
        });
    }
}

}  // namespace game::match
