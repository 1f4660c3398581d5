#pragma once

#include "engine/core/Component.h"

namespace game::match {

// The ball, as footballers see it: its identity (tag and layer "Ball") and the one-shot permission
// to knock out a footballer that a fire effect arms.
class BallObject : public engine::core::Component {
public:
    // Returns the permission and uses it up: of two footballers asking in turn, only the first gets it.
    bool CanKnockOut() {
        const bool value = _canKnockOutPlayer;
        _canKnockOutPlayer = false;
        return value;
    }

protected:
    bool _canKnockOutPlayer = false;
};

}  // namespace game::match
