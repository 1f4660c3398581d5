#pragma once

#include <vector>

#include <glm/glm.hpp>

// How the autopilot would steer the player's formation, from what is on the pitch for all to see.
// Ground-plane points are (x, z); the opponent's goal is at positive z.
namespace game::autopilot {

struct PitchView {
    glm::vec2 ball{0.0f};
    glm::vec2 opponentGoal{0.0f, 26.0f};
    std::vector<glm::vec2> footballers;  // the player's side
};

struct SteeringTuning {
    float behindBall = 1.6f;   // how far behind the ball a footballer lines up before pushing
    float lineUpSlack = 1.1f;  // close enough to the line-up point to push
    float sidestep = 2.2f;     // how wide to go round the ball when coming from the wrong side
    float fullStickAt = 2.0f;  // distance from which the stick is fully deflected
};

// The joystick deflection (x: horizontal, y: vertical, each -1..1) that moves the block so that a
// footballer comes behind the ball and then pushes it toward the opponent's goal. Zero when there
// is nobody to steer.
glm::vec2 Steer(const PitchView& view, const SteeringTuning& tuning = {});

}  // namespace game::autopilot
