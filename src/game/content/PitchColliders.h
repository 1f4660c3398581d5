#pragma once

#include "game/content/Pitch.h"

namespace game::content {

// The solid side of the pitch: the ground, tall invisible walls along the boards (tagged
// "wallsLimit" through their objects), and each goal's posts, bar, net walls and the volume behind
// its line that a ball enters when it scores (tag and layer "GoalCollider").
void AddPitchColliders(const PitchParts& pitch);

}  // namespace game::content
