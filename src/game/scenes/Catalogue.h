#pragma once

namespace engine::core {
class Engine;
}

namespace game::scenes {

// Registers every template and image the game loads by path: footballers (match and menu) for
// levels 1 to 5, the ball, the five power-ups, the ball's touch effect, the formation mark and the
// team banners. Safe to call again; later registrations replace earlier ones.
void RegisterCatalogue(engine::core::Engine& engine);

// Radius of the ball the template builds.
constexpr float kBallRadius = 0.5f;

}  // namespace game::scenes
