/*
 * Works out the boundary walls from the pitch, goal and wall sizes, so a change to those constants
 * moves the walls along.
 */
#include "game/art/LookTuning.h"

namespace game::art::tuning {

std::vector<WallPiece> PitchWalls() {
    const float hx = kPitchWidth * 0.5f + kWallGap + kWallThickness * 0.5f;
    const float hz = kPitchLength * 0.5f + kWallGap + kWallThickness * 0.5f;
    const float y = kWallHeight * 0.5f;
    // The touchline walls run to the outer faces of the end walls, closing the corners: 2 * 27.525
    // + 0.35 = 55.4.
    const float sideLength = 2.0f * hz + kWallThickness;
    // Goal-line pieces run from the corner to the goal post.
    const float endOuter = hx + kWallThickness * 0.5f;
    // Stops at the post's outer side: 4.5 + 0.14 = 4.64, leaving pieces 15.2 - 4.64 = 10.56 long.
    const float endInner = kGoalWidth * 0.5f + kGoalPostRadius;
    const float endLength = endOuter - endInner;
    const float endCentre = 0.5f * (endOuter + endInner);
    std::vector<WallPiece> walls;
    walls.push_back({{-hx, y, 0.0f}, {kWallThickness, kWallHeight, sideLength}});
    walls.push_back({{hx, y, 0.0f}, {kWallThickness, kWallHeight, sideLength}});
    for (float z : {-hz, hz}) {
        walls.push_back({{-endCentre, y, z}, {endLength, kWallHeight, kWallThickness}});
        walls.push_back({{endCentre, y, z}, {endLength, kWallHeight, kWallThickness}});
    }
    return walls;
}

}  // namespace game::art::tuning
