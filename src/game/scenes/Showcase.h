#pragma once

#include "engine/core/Engine.h"

namespace game::scenes {

// A line-up of every look (footballers of levels 1 to 5 for both teams, marks, balls with their
// effects, the five power-ups, the ice cube) on the pitch, with its own camera in front of the
// scene's, so the looks can be judged in a screenshot. Used by the render benchmark.
engine::core::SceneObject& BuildShowcase(engine::core::Engine& engine);

// A match in play as far as looks go: ten footballers a side on their formation cells with marks,
// the ball on the centre spot and one power-up of each kind on the pitch. For the render benchmark
// and screenshots while the match's own spawning is not in the scene.
engine::core::SceneObject& BuildMatchLineUp(engine::core::Engine& engine);

}  // namespace game::scenes
