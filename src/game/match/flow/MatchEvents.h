#pragma once

#include <functional>

#include "game/foundation/SharedTypes.h"
#include "game/foundation/Singleton.h"

namespace game::match {

// What a match does that could be heard or felt (sound, vibration): one listener, told as it
// happens, on the main thread. Nothing in play depends on it.
enum class MatchEvent {
    Kick,     // a footballer kicked the ball
    Goal,     // a goal was scored
    PowerUp,  // a side collected a power-up
    Whistle,  // play stops or restarts: a lost ball, the return to play, the end
    BallOut,  // the ball left the pitch
};

class MatchEvents : public foundation::Singleton<MatchEvents> {
public:
    std::function<void(MatchEvent)> listener;
    void Emit(MatchEvent e) const {
        if (listener) listener(e);
    }
};

}  // namespace game::match
