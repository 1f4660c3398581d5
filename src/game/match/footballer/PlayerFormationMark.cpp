#include "game/match/footballer/PlayerFormationMark.h"

namespace game::match {

void PlayerFormationMark::SetColor(const glm::vec4& color) {
    _color = color;
    if (engine::render::MeshRenderer* r = markImage.Get()) r->color = color;
}

}  // namespace game::match
