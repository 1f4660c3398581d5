#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "game/art/FootballerLimbs.h"

// How footballers look, level 1 to 5, for either team. The rig (FootballerRig.h) builds the limbs;
// these functions hang meshes on them. Team by kit colour (player blue, computer red); rank by
// size (the rig's LevelScale), shade and trim of the kit, and a mark: none (1), headband (2),
// headband and cape (3), silver cape with a star on the chest (4), golden crown and cape (5).
namespace game::art {

struct KitColors {
    glm::vec3 shirt, trim, shorts, socks, skin, hair, boots, mark;
};
KitColors KitFor(int level, bool playerSide);

// Meshes for one limb, in the limb's frame (as the rig's LimbShape describes it).
void DressLimb(engine::core::SceneObject& limb, const LimbShape& shape, int level, bool playerSide);

// The level's mark of rank on the head (headband, crown) or the torso (cape, star); other limbs
// and level 1 get nothing. DressLimb calls it.
void AddRankMark(engine::core::SceneObject& limb, const LimbShape& shape, int level, bool playerSide);

// For FootballerRigSettings::dressLimb.
std::function<void(engine::core::SceneObject&, const LimbShape&)> LimbDresser(int level, bool playerSide);

}  // namespace game::art
