#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"

namespace game::scenes {

// A menu board figure of `level` (1..5): the dressed rig without ragdoll or body collider, the
// pick box on layer "DummyPlayer", the FormationDummyPlayer and the level badge above the head.
void BuildMenuFootballer(engine::core::SceneObject& root, int level);

// Badge colour of each level, 1 first.
const std::vector<glm::vec4>& LevelBadgeColors();

}  // namespace game::scenes
