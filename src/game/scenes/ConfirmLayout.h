#pragma once

#include "engine/core/Engine.h"
#include "game/foundation/ConfirmPanel.h"

namespace engine::ui {
class Button;
}

namespace game::scenes {

inline constexpr int kConfirmSortOrder = 50;  // over the menu and the match HUD

struct ConfirmParts {
    foundation::ConfirmPanel* panel = nullptr;
    engine::ui::Button* yes = nullptr;
    engine::ui::Button* no = nullptr;
};

// The back key's question: a shade over the whole screen that takes every press, and a card with
// the question, a STAY and a yes button, on a canvas of its own. Starts hidden.
ConfirmParts BuildConfirmPanel(engine::core::Engine& engine);

}  // namespace game::scenes
