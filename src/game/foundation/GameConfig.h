#pragma once

#include "game/foundation/Singleton.h"

namespace game::foundation {

// Per-run settings; never stored.
class GameConfig : public Singleton<GameConfig> {
public:
    bool IsInTutorial() const { return _isInTutorial; }
    void SetIsInTutorial(bool value) { _isInTutorial = value; }

private:
    bool _isInTutorial = false;
};

}  // namespace game::foundation
