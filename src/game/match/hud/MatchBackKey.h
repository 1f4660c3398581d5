#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/ConfirmPanel.h"

namespace game::match {

class GameplayUI;

// The back key in a match (a phone's back button, Escape on a desktop): it asks "leave the
// match?" (leaving settles the match as the refresh button does), closes that question when it
// is open, and on the end panel goes on as Continue does. A match is never lost to one press.
// While the question is up the match stands still (game time stops; the UI runs on real time).
class MatchBackKey : public engine::core::Component {
public:
    engine::core::Ref<GameplayUI> hud;
    engine::core::Ref<foundation::ConfirmPanel> confirm;

    void Update() override;
    void OnDestroy() override;
    void Back();

private:
    void resume();

    bool _paused = false;
    float _timeScale = 1.0f;
};

}  // namespace game::match
