#pragma once

#include <cstdint>

namespace game {

// The game's shared enumerations; the values are stored and compared as they stand.
enum class ScreenType : std::int32_t { Stadium = 0, League = 1, Team = 2 };
enum class CollectablePowerUp : std::int32_t {
    BouncyBall = 0,
    FireBall = 1,
    MovementSpeed = 2,
    FreezeOpponent = 3,
    BigBall = 4
};
// The power-ups a formation hands on to the match flow.
enum class GlobalPowerups : std::int32_t { FreezeOpponent = 0, BigBall = 1, BouncyBall = 2 };
// Timed effects of the ball.
enum class BallEffect : std::int32_t { None = 0, Fire = 1, Bounce = 2, BigBall = 3 };

// What a collected power-up hands to its formation.
struct PowerupStats {
    CollectablePowerUp Type = CollectablePowerUp::BouncyBall;
    float EffectTime = 0.0f;
};

}  // namespace game
