#pragma once

#include "engine/core/Engine.h"
#include "game/scenes/SceneLooks.h"

namespace engine::ui {
class Canvas;
}
namespace game::match {
class PlayFormationController;
class UserMovement;
class DummyFormationMovement;
class FloatingJoystick;
class CollectablePowerUpSpawner;
}  // namespace game::match

namespace game::scenes {

struct MatchLayoutOptions {
    // Adds the MatchStarter, which starts play when the scene first runs. The match flow, which
    // does that itself, switches it off.
    bool starter = true;
};

// What the match scene's play is made of, for the match flow to wire. Pointers are for wiring during
// the build; keep Refs beyond it.
struct MatchParts {
    match::PlayFormationController* playerFormation = nullptr;
    match::PlayFormationController* botFormation = nullptr;
    match::UserMovement* userMovement = nullptr;
    match::DummyFormationMovement* dummyMovement = nullptr;
    match::FloatingJoystick* joystick = nullptr;
    engine::ui::Canvas* canvas = nullptr;  // the match's screen canvas; the joystick covers it
    match::CollectablePowerUpSpawner* powerUpSpawner = nullptr;
    engine::core::SceneObject* camera = nullptr;
    engine::core::SceneObject* playerGoal = nullptr;    // at negative z
    engine::core::SceneObject* opponentGoal = nullptr;  // at positive z
};

// Both formations with their roots, marks' colours and drivers, the joystick on its canvas, the
// power-up places spread over both halves and the goals' behaviour, on the pitch of `look`.
MatchParts BuildMatchPlay(engine::core::Engine& engine, const MatchLook& look,
                          const MatchLayoutOptions& options = {});

}  // namespace game::scenes
