#pragma once

#include "game/art/Pitch.h"

namespace game::scenes {

// The solid walls round each net, behind the cloth.
inline constexpr float kNetWallThickness = 0.3f;
// The invisible walls along the boards reach this far out from the boards' inner face: a ball a
// footballer crushes into a wall is pushed back in, not out through the far side.
inline constexpr float kColliderWallDepth = 2.5f;

using namespace game::art;  // the art is what the wiring builds from

// The solid side of the pitch: the ground, tall invisible walls along the boards (tagged
// "wallsLimit" through their objects), and each goal's posts, bar, net walls and the volume behind
// its line that a ball enters when it scores (tag and layer "GoalCollider").
void AddPitchColliders(const PitchParts& pitch);

}  // namespace game::scenes
