#include "game/autopilot/MatchSteering.h"

#include <cmath>
#include <limits>

namespace game::autopilot {

namespace {
glm::vec2 safeNormalize(glm::vec2 v, glm::vec2 fallback) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : fallback;
}
}  // namespace

glm::vec2 Steer(const PitchView& view, const SteeringTuning& tuning) {
    if (view.footballers.empty()) return glm::vec2(0.0f);
    const glm::vec2 toGoal = safeNormalize(view.opponentGoal - view.ball, glm::vec2(0.0f, 1.0f));
    const glm::vec2 lineUp = view.ball - toGoal * tuning.behindBall;

    // The footballer best placed: near the line-up point, and not on the goal's side of the ball
    // (from there it would push the ball back).
    std::size_t best = 0;
    float bestCost = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < view.footballers.size(); ++i) {
        const glm::vec2 f = view.footballers[i];
        const float ahead = glm::dot(f - view.ball, toGoal);  // > 0: between ball and goal
        const float cost = glm::length(f - lineUp) + (ahead > -0.3f ? 2.0f * tuning.sidestep + ahead : 0.0f);
        if (cost < bestCost) {
            bestCost = cost;
            best = i;
        }
    }
    const glm::vec2 f = view.footballers[best];
    const float ahead = glm::dot(f - view.ball, toGoal);
    glm::vec2 target;
    if (ahead > -0.3f) {
        // On the wrong side: go round the ball on the nearer flank, then back behind it.
        const glm::vec2 side(toGoal.y, -toGoal.x);
        const float flank = glm::dot(f - view.ball, side) >= 0.0f ? 1.0f : -1.0f;
        target = view.ball + side * flank * tuning.sidestep - toGoal * tuning.behindBall;
    } else if (glm::length(f - lineUp) > tuning.lineUpSlack) {
        target = lineUp;
    } else {
        // Lined up: run through the ball toward the goal.
        target = view.ball + toGoal * tuning.behindBall;
    }
    const glm::vec2 move = target - f;
    const float dist = glm::length(move);
    if (dist < 1e-4f) return glm::vec2(0.0f);
    return move / dist * std::min(1.0f, dist / tuning.fullStickAt + 0.35f);
}

}  // namespace game::autopilot
