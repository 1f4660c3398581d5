/*
 * Loads a scene by type: Play, value 0, is at list position 1 and Menu, value 1, at position 0.
 * Without an engine nothing happens.
 */
#include "game/foundation/ScenesManager.h"

#include "engine/core/Engine.h"

namespace game::foundation {

void ScenesManager::RunScene(SceneType type) {
    engine::core::Engine* engine = engine::core::Engine::Current();
    if (!engine) return;
    switch (type) {
        case SceneType::Menu:
            engine->LoadScene(kMenuSceneIndex);
            break;
        case SceneType::Play:
            engine->LoadScene(kPlaySceneIndex);
            break;
        default:
            break;
    }
}

}  // namespace game::foundation
