#pragma once

#include "game/foundation/SceneSingleton.h"
#include "game/progress/SaveService.h"

namespace game::progress {
class UserStats;
}

namespace game::foundation {

// Lives for the whole run: loads the progress record once, writes it when the app goes to the
// background or quits.
class GameManager : public SceneSingleton<GameManager> {
public:
    GameManager() = default;

    // Registration happens only through SceneInstance, so a copy does not remove itself here.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void saveData();

    progress::UserStats* _userStats = nullptr;
    progress::SaveService _saveService;
    bool _isSet = false;
};

}  // namespace game::foundation
