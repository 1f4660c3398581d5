#pragma once

#include <optional>
#include <vector>

#include "engine/app/AppOptions.h"

namespace game::autopilot {

// What the command line asks of the autopilot (AutopilotRun).
struct AutopilotOptions {
    bool autoplay = false;       // the game plays itself through a player's inputs
    std::optional<int> matches;  // quit after this many settled matches

    bool Wanted() const { return autoplay || matches.has_value(); }
};

// --autoplay and --matches N, for the engine's parser: what they say goes into `into`, which must
// outlive the parse.
std::vector<engine::app::GameOption> AutopilotCommandLine(AutopilotOptions& into);

}  // namespace game::autopilot
