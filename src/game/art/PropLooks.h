#pragma once

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

// Looks of the match's props, each hung under a given object (the templates add their colliders and
// behaviour around them). Effect looks come back as an object to switch on and off.
namespace game::art {

// The classic black-and-white ball: white hexagons, black pentagons. Radius in world units.
void AddBallLook(engine::core::SceneObject& ball, float radius = 0.5f);
// A dark outline round the ball (the far half of a slightly larger shell, seen only at the edge)
// and a soft round shadow on the grass under it that shrinks and fades as the ball rises: the
// ball reads against grass, lines and figures, and its height reads from its shadow.
void AddBallOutlineAndShadow(engine::core::SceneObject& ball, float radius = 0.5f);

// A flame shell round the ball (the fire effect); starts inactive.
engine::core::SceneObject& AddBallFireLook(engine::core::SceneObject& ball, float radius = 0.5f);
// Springy rings round the ball (the bounce effect); starts inactive.
engine::core::SceneObject& AddBallBounceLook(engine::core::SceneObject& ball, float radius = 0.5f);

// Power-up kinds in the game's order: BouncyBall 0, FireBall 1, MovementSpeed 2, FreezeOpponent 3,
// BigBall 4. Each is an icon-like model floating over a glowing pad, about 1.6 units tall.
void AddPowerUpLook(engine::core::SceneObject& powerUp, int kind);

// The coloured disc under a footballer; returns its renderer, whose `color` is the mark's colour.
engine::render::MeshRenderer* AddFormationMarkLook(engine::core::SceneObject& mark,
                                                   const glm::vec4& color = glm::vec4(1.0f));

// A see-through block of ice round a frozen footballer (`size` its full extents).
void AddIceCubeLook(engine::core::SceneObject& cube, const glm::vec3& size = {1.4f, 2.6f, 1.4f});

// Speed streaks behind a running footballer, in `color`; starts inactive.
engine::core::SceneObject& AddRunTrailLook(engine::core::SceneObject& footballer, const glm::vec3& color);

// Flames licking up from the object's origin (fire effects), `size` about their height.
void AddFireLook(engine::core::SceneObject& object, float size = 1.0f);

}  // namespace game::art
