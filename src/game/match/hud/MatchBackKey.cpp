/*
 * Turns a back press into one of three actions, tried in order: close the open question, continue
 * from the end panel, or stop game time and ask whether to leave. The time scale saved when the
 * question opens is put back by resume(), which is reached from the confirm callback, from
 * OnDestroy and from the next Update after the question closes.
 */
#include "game/match/hud/MatchBackKey.h"

#include "engine/core/SceneObject.h"
#include "engine/input/KeyInput.h"
#include "game/match/hud/GameplayUI.h"

namespace game::match {

using engine::input::KeyInput;

void MatchBackKey::Update() {
    auto* question = confirm.Get();
    // Polling notices a closed question however it was closed, so declining needs no callback of
    // its own.
    if (_paused && !(question && question->IsShown())) resume();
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
    if (!question) return;
    _timeScale = GetEngine().Time().timeScale;
    GetEngine().Time().timeScale = 0.0f;
    _paused = true;
    question->Show("LEAVE THE MATCH?", "LEAVE",
                   [self = engine::core::Ref<MatchBackKey>(this), h = engine::core::Ref<GameplayUI>(ui)] {
                       // The menu the match goes to runs on the time the match had.
                       if (auto* k = self.Get()) k->resume();
                       if (auto* g = h.Get()) g->Refresh_Button();
                   });
}

void MatchBackKey::OnDestroy() { resume(); }

void MatchBackKey::resume() {
    if (!_paused) return;
    _paused = false;
    GetEngine().Time().timeScale = _timeScale;
}

}  // namespace game::match
