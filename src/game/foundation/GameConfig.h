#pragma once

#include "game/foundation/Singleton.h"

namespace game::foundation {

// Per-run settings; never stored.
class GameConfig : public Singleton<GameConfig> {
public:
    bool IsInTutorial() const { return _isInTutorial; }
    void SetIsInTutorial(bool value) { _isInTutorial = value; }

    // Matches settled (Continue or refresh) since the app started.
    int SettledMatches() const { return _settledMatches; }
    int CountSettledMatch() { return ++_settledMatches; }

private:
    bool _isInTutorial = false;
    int _settledMatches = 0;
};

}  // namespace game::foundation
