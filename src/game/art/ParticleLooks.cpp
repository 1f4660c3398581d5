/*
 * Fills in ParticleSettings for the game's effects and returns them by value, so a caller can
 * alter its copy without touching the next one. The functions share no state and may be called in
 * any order. Looping presets feed a steady rate, the confetti and wall sparks give bursts at set
 * times, and the menu presets keep the rate at zero and name no bursts, for code that emits by
 * hand. Fields not assigned here keep the defaults of ParticleSettings, so changing those defaults
 * changes these effects too.
 */
#include "game/art/ParticleLooks.h"

namespace game::art::particles {

using engine::fx::EmitShape;
using engine::fx::ParticleSettings;
namespace render = engine::render;

namespace {
// Takes channels as 0 to 255 but alpha as 0 to 1, so rgb(255, 110, 20) gives 1.0, 0.43, 0.08 with
// alpha 1. Dividing by 255.0f keeps the fraction that whole-number division would drop.
glm::vec4 rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
}  // namespace

ParticleSettings Confetti() {
    ParticleSettings s;
    s.duration = 3.0f;
    s.looping = false;
    s.maxParticles = 220;
    s.rateOverTime = 0.0f;
    // The two bursts make 200 pieces, under the cap of 220. Paper from the second can last until
    // 0.15 + 3.4 = 3.55 seconds, past the 3 second duration, so the object has to outlive that for
    // a full fall.
    s.bursts = {{0.0f, 140}, {0.15f, 60}};
    s.lifetime = {2.4f, 3.4f};
    s.speed = {7.0f, 13.0f};
    s.size = {0.22f, 0.38f};
    s.rotation = {0.0f, 360.0f};
    s.rotationSpeed = {-540.0f, 540.0f};
    s.palette = {rgb(255, 70, 85),  rgb(255, 205, 40), rgb(60, 200, 255), rgb(110, 230, 90),
                 rgb(200, 95, 255), rgb(255, 140, 40), rgb(255, 255, 255)};
    s.endTint = {1.0f, 1.0f, 1.0f, 0.15f};
    s.endSize = 0.85f;
    s.gravityModifier = 0.45f;
    s.drag = 1.1f;  // paper slows quickly, then drifts
    s.shape = EmitShape::Cone;
    s.radius = 0.6f;
    s.angle = 32.0f;
    s.look = render::BillboardShape::Card;
    return s;
}

ParticleSettings BallFire() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.maxParticles = 160;
    // At 90 a second and at most 0.55 seconds of life, about 50 flames are alive at once, well
    // under the cap of 160; a higher rate or longer life must stay under it.
    s.rateOverTime = 90.0f;
    s.lifetime = {0.3f, 0.55f};
    s.speed = {0.4f, 1.4f};
    s.size = {0.9f, 1.4f};
    s.rotation = {0.0f, 360.0f};
    s.rotationSpeed = {-90.0f, 90.0f};
    s.colorA = rgb(255, 236, 110);
    s.colorB = rgb(255, 110, 20);
    s.endTint = {0.85f, 0.25f, 0.1f, 0.0f};
    s.endSize = 0.3f;
    s.gravityModifier = -0.25f;  // flames rise
    s.shape = EmitShape::Sphere;
    s.radius = 0.45f;
    s.worldSpace = true;  // a trail behind the moving ball
    // Blended, not added: added light washes out to yellow-green over the grass.
    s.look = render::BillboardShape::Spark;
    return s;
}

ParticleSettings BallBounce() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.maxParticles = 80;
    s.rateOverTime = 32.0f;
    s.lifetime = {0.4f, 0.7f};
    s.speed = {0.6f, 1.6f};
    s.size = {0.28f, 0.45f};
    s.colorA = rgb(120, 240, 255);
    s.colorB = rgb(235, 255, 255);
    s.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    s.endSize = 0.4f;
    s.gravityModifier = 0.2f;
    s.shape = EmitShape::Sphere;
    s.radius = 0.6f;
    s.look = render::BillboardShape::Spark;
    return s;
}

ParticleSettings WallTouch() {
    ParticleSettings s;
    s.duration = 0.5f;
    s.looping = false;
    s.maxParticles = 40;
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 24}};
    s.lifetime = {0.25f, 0.55f};
    s.speed = {2.5f, 6.0f};
    s.size = {0.18f, 0.35f};
    s.colorA = rgb(255, 255, 255);
    s.colorB = rgb(255, 225, 120);
    s.endTint = {1.0f, 0.9f, 0.6f, 0.0f};
    s.endSize = 0.2f;
    s.gravityModifier = 0.8f;
    s.drag = 2.0f;
    s.shape = EmitShape::Hemisphere;
    s.radius = 0.3f;
    s.additive = true;
    s.look = render::BillboardShape::Spark;
    return s;
}

ParticleSettings PowerUpGlow() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.maxParticles = 40;
    s.rateOverTime = 14.0f;
    s.lifetime = {1.1f, 1.6f};
    s.speed = {0.3f, 0.8f};
    s.size = {0.45f, 0.8f};
    s.colorA = rgb(255, 235, 120, 0.75f);
    s.colorB = rgb(255, 190, 60, 0.75f);
    s.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    s.endSize = 0.3f;
    s.gravityModifier = -0.05f;
    s.shape = EmitShape::Cone;
    s.radius = 1.0f;
    s.angle = 8.0f;
    // Particles stay with the emitter's object, unlike BallFire's, which are left behind as a
    // trail.
    s.worldSpace = false;
    s.additive = true;
    return s;
}

ParticleSettings MenuDust() {
    ParticleSettings s;
    s.looping = false;
    s.maxParticles = 160;
    // With no rate and no bursts named, the count comes from the caller; puffs in quick succession
    // share the 160 places.
    s.rateOverTime = 0.0f;
    s.lifetime = {0.45f, 0.8f};
    s.speed = {1.5f, 3.2f};
    s.size = {0.7f, 1.2f};
    s.rotation = {0.0f, 360.0f};
    s.rotationSpeed = {-60.0f, 60.0f};
    s.colorA = rgb(236, 226, 200, 0.85f);
    s.colorB = rgb(205, 190, 160, 0.75f);
    s.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    s.endSize = 1.8f;
    s.gravityModifier = -0.05f;
    s.drag = 3.0f;  // a puff spreads and stops
    s.shape = EmitShape::Cone;
    s.radius = 0.8f;
    s.angle = 80.0f;
    return s;
}

ParticleSettings MergeBurst() {
    ParticleSettings s;
    s.looping = false;
    s.maxParticles = 120;
    s.rateOverTime = 0.0f;
    s.lifetime = {0.5f, 0.85f};
    s.speed = {8.0f, 15.0f};
    s.size = {1.6f, 2.6f};
    s.colorA = rgb(255, 255, 255);
    s.colorB = rgb(255, 240, 180);
    s.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    s.endSize = 0.3f;
    s.gravityModifier = 0.6f;
    s.drag = 2.5f;
    s.shape = EmitShape::Sphere;
    s.radius = 0.4f;
    s.look = render::BillboardShape::Spark;
    return s;
}

ParticleSettings MergeFlash() {
    ParticleSettings s;
    s.looping = false;
    s.maxParticles = 4;
    s.rateOverTime = 0.0f;
    // Equal ends leave no random spread, so flashes match in life, speed and size. With no speed
    // and a point shape, the flash stays where it was emitted.
    s.lifetime = {0.25f, 0.25f};
    s.speed = {0.0f, 0.0f};
    s.size = {9.0f, 9.0f};
    s.colorA = rgb(255, 255, 240);
    s.colorB = rgb(255, 255, 240);
    s.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    s.endSize = 1.5f;
    s.shape = EmitShape::Point;
    s.additive = true;
    s.look = render::BillboardShape::Puff;
    return s;
}

}  // namespace game::art::particles
