/*
 * Builds a new identity record from fixed strings on each call; title and data folder are separate
 * fields that happen to hold equal text.
 */
#include "game/foundation/GameIdentity.h"

namespace game::foundation {

engine::app::AppIdentity GameIdentity() {
    engine::app::AppIdentity id;
    id.title = "Pitchblock";
    id.organisation = "Pitchblock";
    id.folder = "Pitchblock";
    id.fallbackFolder = "pitchblock-data";
    id.program = "pitchblock";
    id.logFile = "pitchblock.log";
    id.lockFile = "pitchblock.lock";
    id.storeFile = "progress.db";
    id.analyticsFile = "analytics.jsonl";
    return id;
}

}  // namespace game::foundation
