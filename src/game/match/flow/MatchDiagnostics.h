#pragma once

#include <array>

#include "game/foundation/Singleton.h"

namespace game::match {

// Run-long counters of how play went, for the log and for tools that judge a build over many
// matches. The game writes them and never reads them back.
class MatchDiagnostics : public foundation::Singleton<MatchDiagnostics> {
public:
    enum Side { Player = 0, Computer = 1 };
    static constexpr float kSoonAfterRestart = 6.0f;  // seconds: a goal this soon is a kick-off goal
    static constexpr float kVerySoonAfterRestart = 3.0f;

    int matches = 0;
    int kickOffs = 0;     // the start of a match and every return to play after a goal
    int ballsLost = 0;    // the ball left the pitch (or its position broke) and play restarted
    int stuckNudges = 0;  // a crawling ball was nudged back into play
    std::array<int, 2> goals{};
    std::array<int, 2> goalsSoonAfterRestart{};
    std::array<int, 2> goalsVerySoonAfterRestart{};
    std::array<int, 3> results{};  // player's wins, draws, losses

    void CountGoal(Side side, double secondsSinceRestart) {
        goals[side] += 1;
        if (secondsSinceRestart <= kSoonAfterRestart) goalsSoonAfterRestart[side] += 1;
        if (secondsSinceRestart <= kVerySoonAfterRestart) goalsVerySoonAfterRestart[side] += 1;
    }
};

}  // namespace game::match
