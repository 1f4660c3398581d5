#pragma once

#include <vector>

#include <glm/glm.hpp>

// Sizes, angles and camera placements of the game's scenery, named so a designer tunes them here.
namespace game::art::tuning {

// Pitch: x across, z along; the player's goal at negative z.
inline constexpr float kPitchWidth = 28.5f;
inline constexpr float kPitchLength = 53.5f;
inline constexpr float kLineWidth = 0.18f;
inline constexpr int kGrassStripes = 12;
inline constexpr float kCentreCircleRadius = 4.2f;
inline constexpr float kPenaltyBoxWidth = 16.0f;
inline constexpr float kPenaltyBoxDepth = 6.5f;
inline constexpr float kGoalBoxWidth = 9.5f;
inline constexpr float kGoalBoxDepth = 2.4f;
inline constexpr float kPenaltySpot = 4.6f;  // from the goal line
inline constexpr float kSurround = 5.0f;     // grass beyond the lines before the stadium starts

// Goals stand on the goal lines, mouth facing the centre.
inline constexpr float kGoalWidth = 9.0f;
inline constexpr float kGoalHeight = 3.0f;
inline constexpr float kGoalDepth = 2.4f;
inline constexpr float kGoalPostRadius = 0.14f;
inline constexpr float kGoalLineZ = kPitchLength * 0.5f;
// The cloth back of each net: vertices across and up the slope (about half a unit apart).
inline constexpr int kNetClothColumns = 19;
inline constexpr int kNetClothRows = 8;

// Boundary walls ("wallsLimit"): low boards just outside the lines, open at the goal mouths.
inline constexpr float kWallHeight = 1.1f;
inline constexpr float kWallThickness = 0.35f;
inline constexpr float kWallGap = 0.6f;  // from the line to the wall's inner face

struct WallPiece {
    glm::vec3 centre;  // world, the wall's middle
    glm::vec3 size;    // full extents
};
// The six wall pieces: both touchlines, and each goal line either side of the goal.
std::vector<WallPiece> PitchWalls();

// Match camera: behind and above the player's goal, looking up the pitch.
inline constexpr glm::vec3 kMatchCameraPosition{0.0f, 40.0f, -55.0f};
inline constexpr glm::vec3 kMatchCameraTarget{0.0f, 0.0f, -1.0f};
inline constexpr float kMatchCameraFov = 56.0f;

// Menu cameras: the normal rig looks at the player's half and its board from behind the player's
// goal; the league rig looks from above the player's half at the opponent's half and the far stand.
inline constexpr glm::vec3 kMenuCameraPosition{0.0f, 27.0f, -60.0f};
inline constexpr glm::vec3 kMenuCameraTarget{0.0f, 0.0f, -6.0f};
inline constexpr float kMenuCameraFov = 58.0f;
inline constexpr glm::vec3 kLeagueCameraPosition{0.0f, 36.0f, -22.0f};
inline constexpr glm::vec3 kLeagueCameraTarget{0.0f, 0.0f, 14.0f};
inline constexpr float kLeagueCameraFov = 58.0f;

// The sun: from behind the near left corner, so faces towards the camera are lit and shadows
// fall away up the pitch.
inline constexpr glm::vec3 kSunDirection{0.42f, -1.0f, 0.55f};
inline constexpr float kSunIntensity = 0.78f;
inline constexpr float kShadowStrength = 0.62f;
inline constexpr float kShadowRadius = 40.0f;  // the map covers the pitch and its near stands

// Formation board stands (menu): the grid's cells, columns 1..8, rows 0..4.
inline constexpr float kGridSpacingX = 3.05f;
inline constexpr float kGridSpacingZ = 5.5f;
inline constexpr float kStandRadius = 1.1f;
inline constexpr float kStandHeight = 0.22f;

// The stand behind the player's goal: many low rows, so it fills the bottom of both cameras'
// pictures without rising into their view of the pitch.
inline constexpr int kNearStandRows = 18;
// Empty steps behind those rows, for the tallest screens (22:9), whose view reaches further down.
inline constexpr int kNearStandBareRows = 6;

// Stadium levels that have their own model; higher levels show the last one.
inline constexpr int kStadiumLevels = 5;

}  // namespace game::art::tuning
