#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/foundation/ConfirmPanel.h"

namespace game::match {

class GameplayUI;

// The back key in a match (a phone's back button, Escape on a desktop): it asks "leave the
// match?" (leaving settles the match as the refresh button does), closes that question when it
// is open, and on the end panel goes on as Continue does. A match is never lost to one press.
class MatchBackKey : public engine::core::Component {
public:
    engine::core::Ref<GameplayUI> hud;
    engine::core::Ref<foundation::ConfirmPanel> confirm;

    void Update() override;
    void Back();
};

}  // namespace game::match
