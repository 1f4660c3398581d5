#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "game/foundation/SharedTypes.h"

namespace game::match {

// What the ball asks of the footballer whose collider touches it: the charge its formation holds
// (used up by the asking) and the direction it shoots in. The match footballer implements it; the
// ball's tests put a stand-in in its place.
class IBallKicker {
public:
    virtual ~IBallKicker() = default;
    // The held charge, taken: none when there is none, none again on the next call.
    virtual std::optional<CollectablePowerUp> UseChargablePowerup() = 0;
    // Direction of this footballer's kick; not necessarily of length 1.
    virtual glm::vec3 GetShootDirection() = 0;
};

}  // namespace game::match
