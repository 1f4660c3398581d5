/*
 * Forwards match start and finish to the analytics service, the finish carrying the goals as a
 * double under "score".
 */
#include "game/foundation/GameEvents.h"

#include "engine/services/Analytics.h"

namespace game::foundation {

void SendGameStarted() { engine::services::Analytics::Get().Send(events::kGameStarted); }

void SendGameFinished(float playerGoals) {
    engine::services::Analytics::Get().Send(events::kGameFinished,
                                            {{"score", static_cast<double>(playerGoals)}});
}

}  // namespace game::foundation
