#pragma once

#include "engine/core/Engine.h"

namespace game::match {
class GameplayUI;
class CameraEffects;
}  // namespace game::match

// The match's HUD (scores, clock, refresh, goal banners, tutorial panel, end panel) and the goal
// effects on the match camera, laid out on the 1080 x 1920 reference canvas.
namespace game::scenes {

inline constexpr int kMatchHudSortOrder = 10;  // above the joystick's canvas

match::GameplayUI& BuildMatchHud(engine::core::Engine& engine);

// Adds the virtual camera with its noise channel and the camera effects to the match camera rig,
// with a confetti emitter over the pitch.
match::CameraEffects& AddCameraEffects(engine::core::SceneObject& cameraRig);

}  // namespace game::scenes
