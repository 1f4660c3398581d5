#pragma once

#include "engine/fx/ParticleSystem.h"

namespace game::art::particles {

using engine::fx::ParticleSettings;

// Ready-made emitters for the game's effects. Each returns settings to copy into a
// ParticleSystem; emitters point their cones along their object's up axis.

// A one-shot burst of bright paper bits that flutter down (goal celebration).
ParticleSettings Confetti();
// Flames trailing behind the ball while it carries the fire charge (looping).
ParticleSettings BallFire();
// Springy sparkles around the ball while it is bouncy (looping).
ParticleSettings BallBounce();
// A short puff of sparks where the ball touches a wall (one shot, half a second).
ParticleSettings WallTouch();
// A soft rising glow over a power-up place while it holds a power-up (looping).
ParticleSettings PowerUpGlow();
// Menu: a puff of dust at a stand's foot, emitted by hand (a figure lands, a stadium rises).
ParticleSettings MenuDust();
// Menu: sparks flung out where two footballers merge, tinted by the game per level.
ParticleSettings MergeBurst();
// Menu: one big bright flash where two footballers merge.
ParticleSettings MergeFlash();

}  // namespace game::art::particles
