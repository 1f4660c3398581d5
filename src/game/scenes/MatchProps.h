#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "game/art/Pitch.h"

namespace game::match {
class BallObject;
class CollectablePowerUpSpawner;
}  // namespace game::match

// The match's props around the pitch: the goals' behaviour and nets, the power-up places, the ball.
namespace game::scenes {

// A GoalObject on each goal (the one at negative z is the player's) with its cloth net.
void AddGoals(const art::PitchParts& pitch);

// The places where power-ups appear: five on each half, between the formations' cells.
std::vector<glm::vec3> PowerUpPlaces();

// The spawner with a place (and its glow) at each of PowerUpPlaces(); not started.
match::CollectablePowerUpSpawner& BuildPowerUpSpawner(engine::core::Engine& engine);

// The match ball from the catalogue, over the centre spot; not yet initialised.
match::BallObject* SpawnMatchBall(engine::core::Engine& engine);

}  // namespace game::scenes
