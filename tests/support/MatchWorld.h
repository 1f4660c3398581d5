#pragma once

// A small match world: the pitch with its colliders and goals, the power-up places, both sides
// with their drivers and the joystick, and the ball, in a headless engine with the tests' fixed
// seed. Play is started by the test (no match flow runs), and driven like a player would: the
// stick's input and stepping the engine.
#include <array>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Contact.h"
#include "engine/input/KeyInput.h"
#include "game/foundation/SharedTypes.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/progress/PlayerStats.h"
#include "game/scenes/MatchLayout.h"
#include "support/TestSupport.h"

namespace game::match {
class BallObject;
}

namespace match_world {

// (level, row, column) of each footballer.
using Cell = std::array<int, 3>;
std::shared_ptr<game::progress::Formation> Team(std::initializer_list<Cell> cells);

// The starting team: two level-1 footballers at row 2, columns 4 and 5.
std::shared_ptr<game::progress::Formation> StartingTeam();

class MatchWorld : public testing_support::HeadlessTest {
protected:
    using State = game::match::FormationPlayerObject::PlayerState;
    using SideState = game::match::PlayFormationController::ControllerMovementState;

    // Builds the world; no sides yet.
    void BuildWorld();
    // Sets both sides up from these formations (the ball first, over the centre spot, when asked)
    // and, when `play`, starts both.
    void StartMatch(std::shared_ptr<game::progress::Formation> player,
                    std::shared_ptr<game::progress::Formation> bot, bool withBall = true, bool play = true);

    game::match::PlayFormationController& Player() { return *parts.playerFormation; }
    game::match::PlayFormationController& Bot() { return *parts.botFormation; }
    engine::core::SceneObject& PlayerRoot() { return *parts.playerFormation->formationParent.Get(); }
    engine::core::SceneObject& BotRoot() { return *parts.botFormation->formationParent.Get(); }
    game::match::FormationPlayerObject& PlayerFootballer(std::size_t i) {
        return *Player().Slots().at(i).Player();
    }
    game::match::FormationPlayerObject& BotFootballer(std::size_t i) { return *Bot().Slots().at(i).Player(); }

    // The pad's left stick, as a player would push it (x right, y up the screen).
    void Stick(const glm::vec2& v) { Eng().Service<engine::input::KeyInput>().PadStickEvent(v); }
    void Key(engine::input::Key k, bool down) { Eng().Service<engine::input::KeyInput>().KeyEvent(k, down); }

    // The contact start the physics step would report between a footballer's body and `other`
    // (another footballer's body, a power-up or the ball), to both sides.
    void Touch(game::match::FormationPlayerObject& footballer, engine::core::SceneObject& other);
    void Touch(game::match::FormationPlayerObject& a, game::match::FormationPlayerObject& b);
    engine::core::SceneObject& Body(game::match::FormationPlayerObject& f) { return f.collision->Object(); }
    // A power-up of `kind` from its pool, lying at `at`.
    engine::core::SceneObject& PowerUp(game::CollectablePowerUp kind, const glm::vec3& at = {0, 0, 0});
    // The ball held still at `at`, so the computer's side goes where the test wants it.
    void PinBall(const glm::vec3& at);

    game::scenes::MatchParts parts;
    game::match::BallObject* ball = nullptr;
    // What the sides handed on to the match flow: (by the player, kind, time).
    std::vector<std::tuple<bool, game::GlobalPowerups, float>> handedOn;
    std::vector<bool> goals;
};

}  // namespace match_world
