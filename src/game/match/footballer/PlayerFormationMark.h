#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game::match {

// The coloured mark the formation lays under each of its footballers.
//
// `markImage` is the mark's picture: a flat disc drawn by a mesh renderer lying on the pitch, whose
// tint is the mark's colour (the UI layer's image is for screen space; this one lies in the world).
// The colour is kept here as well, so a test or a later renderer can read it back.
class PlayerFormationMark : public engine::core::Component {
public:
    engine::core::Ref<engine::render::MeshRenderer> markImage;
    // The level of the footballer on the mark, on a badge in the side's colour: whom it may knock
    // out reads at a glance. Optional.
    engine::core::Ref<engine::ui::Image> levelBackground;
    engine::core::Ref<engine::ui::Label> levelText;

    void SetColor(const glm::vec4& color);
    const glm::vec4& Color() const { return _color; }
    void SetLevel(int level);
    int Level() const { return _level; }

private:
    glm::vec4 _color{1.0f};
    int _level = 0;
};

}  // namespace game::match
