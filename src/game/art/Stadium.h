#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Quality.h"

// Stadium models, growing with the stadium level: a park ground with benches (1), a town ground
// with four stands and floodlights (2), a covered stadium (3), a two-tier arena with a big screen
// (4), and a full bowl with a roof ring and flags (5). Each is one merged mesh plus its lamps.
namespace game::art {

// Builds the model of `level` (clamped to 1..tuning::kStadiumLevels) under a new object of
// `parent` and returns it. It stands round the pitch's surround; the pitch itself is not part of it.
engine::core::SceneObject& BuildStadium(engine::core::SceneObject& parent, int level);

// The share of a stadium's spectators that come at a quality level: each is a few boxes more to
// draw, so cheaper levels seat fewer.
float CrowdDensity(engine::render::QualityLevel level);

// The look of one formation-board stand: a round pedestal with a coloured top, at the object's origin.
void AddStandLook(engine::core::SceneObject& stand);

// The menu board's 40 stands on the player's half (columns 1..8, rows 0..4 of the game grid), named
// "Stand_{column}_{row}", each with its look, under `parent`. Column-major from (1, 0).
std::vector<engine::core::SceneObject*> BuildBoardStands(engine::core::SceneObject& parent);

}  // namespace game::art
