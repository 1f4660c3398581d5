#pragma once

#include "game/art/Pitch.h"

namespace game::scenes {

// The solid walls round each net, behind the cloth.
inline constexpr float kNetWallThickness = 0.3f;

using namespace game::art;  // the art is what the wiring builds from

// The solid side of the pitch: the ground, tall invisible walls along the boards (tagged
// "wallsLimit" through their objects), and each goal's posts, bar, net walls and the volume behind
// its line that a ball enters when it scores (tag and layer "GoalCollider").
void AddPitchColliders(const PitchParts& pitch);

}  // namespace game::scenes
