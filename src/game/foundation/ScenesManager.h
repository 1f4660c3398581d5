#pragma once

#include "game/foundation/SceneType.h"
#include "game/foundation/Singleton.h"

namespace game::foundation {

// Scene list positions of the game's two scenes.
constexpr int kMenuSceneIndex = 0;
constexpr int kPlaySceneIndex = 1;

class ScenesManager : public Singleton<ScenesManager> {
public:
    // Replaces the current scene with the scene of `type`; survivors stay. Unknown values do nothing.
    void RunScene(SceneType type);
};

}  // namespace game::foundation
