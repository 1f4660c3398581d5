#include "game/formation/DummyPlayerUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game::formation {

void DummyPlayerUI::SetLevel(std::int32_t level) {
    // Faces the same way whatever the figure's turn.
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (backgroundColors.empty()) {
        engine::core::log::Error("Set colors to DummyPlayerUI");
    } else if (engine::ui::Image* bg = levelBackground.Get()) {
        // A level outside the list keeps the colour it had.
        if (level >= 1 && static_cast<std::size_t>(level) <= backgroundColors.size())
            bg->color = backgroundColors[static_cast<std::size_t>(level - 1)];
    }
    if (engine::ui::Label* text = levelText.Get()) text->text = std::to_string(level);
}

}  // namespace game::formation
