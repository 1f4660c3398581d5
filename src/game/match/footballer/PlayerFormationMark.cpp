#include "game/match/footballer/PlayerFormationMark.h"

#include <string>

namespace game::match {

void PlayerFormationMark::SetColor(const glm::vec4& color) {
    _color = color;
    if (engine::render::MeshRenderer* r = markImage.Get()) r->color = color;
    // The badge a shade darker than the disc, so the white digit holds on a light kit colour.
    if (auto* b = levelBackground.Get()) b->color = glm::vec4(glm::vec3(color) * 0.8f, 1.0f);
}

void PlayerFormationMark::SetLevel(int level) {
    _level = level;
    if (auto* t = levelText.Get()) t->text = std::to_string(level);
}

}  // namespace game::match
