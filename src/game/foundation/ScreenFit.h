#pragma once

namespace engine::ui {
class Canvas;
}

namespace game::foundation {

// The widest shape the game's portrait layouts take (a 4:3 tablet held upright): a wider window,
// a landscape desktop one, lays the UI out in a centred column of this shape.
inline constexpr float kWidestLayoutAspect = 3.0f / 4.0f;

// Sets a canvas of the game to scale so its whole 1080 x 1920 layout fits the safe area of any
// screen from 4:3 to 22:9 portrait (and a centred column of a landscape one): a taller screen
// gives the layout more height, a wider one more width, never less of either.
void UseScreenFit(engine::ui::Canvas& canvas);

}  // namespace game::foundation
