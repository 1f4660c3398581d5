#pragma once

#include <string>

#include "game/foundation/SceneSingleton.h"
#include "game/progress/SaveService.h"

namespace game::progress {
class UserStats;
}

namespace game::progress {

// Lives for the whole run: loads the progress record once, writes it when the app goes to the
// background or quits (and waits there until the store's writer has it in the file), and also once
// a change has settled, so a run that ends without a quit (killed, out of power) loses at most the
// last `settleSeconds` and the disk's sync.
//
// When the store cannot save (a full disk, no permission, no data folder), the player is told once
// on screen; a failed save is tried again at the next change.
class GameManager : public foundation::SceneSingleton<GameManager> {
public:
    GameManager() = default;

    // How often, in real seconds, the record is looked at for a change to save.
    float settleSeconds = 1.0f;

    // The notices shown when progress cannot be kept.
    static constexpr const char* cannotSaveText = "Progress cannot be saved right now";
    static constexpr const char* inMemoryText = "Progress is kept only until the game closes";
    static constexpr const char* madeAgainText = "The progress file was gone: it is saved again";

    // Registration happens only through SceneInstance, so a copy does not remove itself here.
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void saveData();
    void waitForStore();
    void tellIfNotSaving();

    progress::UserStats* _userStats = nullptr;
    progress::SaveService _saveService;
    bool _isSet = false;
    std::string _savedText;  // what the last save handed to the store
    float _sinceCheck = 0.0f;
    bool _toldNotSaving = false;
    int _toldMadeAgain = 0;  // how many times the store's file was made again, as told
};

}  // namespace game::progress
