#pragma once

namespace engine::core {
class Engine;
class Scene;
}  // namespace engine::core

namespace game::scenes {

// The game's layers, the templates of the catalogue and the scene list: the menu at 0, the match at 1.
// The same builders serve the game, tests and benchmarks.
void RegisterScenes(engine::core::Engine& engine);
// Loads the first scene: `chosenScene` (a scene list position) or, for -1, the menu.
void StartGame(engine::core::Engine& engine, int chosenScene);
void BuildMenuScene(engine::core::Scene& scene);
void BuildMatchScene(engine::core::Scene& scene);

}  // namespace game::scenes
