#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game::formation {

// The level badge over a menu footballer: the level number on a disc of the level's colour.
class DummyPlayerUI : public engine::core::Component {
public:
    std::vector<glm::vec4> backgroundColors;  // entry level - 1; one per level 1 to 5
    engine::core::Ref<engine::ui::Image> levelBackground;
    engine::core::Ref<engine::ui::Label> levelText;

    void SetLevel(std::int32_t level);
};

}  // namespace game::formation
