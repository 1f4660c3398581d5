#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "game/scenes/SceneLooks.h"

namespace game::formation {
class DragDropSystem;
class FormationController;
}  // namespace game::formation
namespace game::menu {
class TeamScreen;
class TeamScreenPanel;
}  // namespace game::menu

namespace game::scenes {

struct TeamScreenParts {
    menu::TeamScreen* screen = nullptr;  // its object starts inactive; SetScreen(true) sets it up
    menu::TeamScreenPanel* panel = nullptr;
    formation::FormationController* board = nullptr;
    formation::DragDropSystem* dragDrop = nullptr;
    engine::core::SceneObject* ground = nullptr;     // the collider under the board, layer "StadiumLimits"
    engine::core::SceneObject* buyHint = nullptr;    // the hand beating at the buy button (hidden)
    engine::core::SceneObject* buyBubble = nullptr;  // "buy your first player" over it (hidden)
};

// The Team screen: the player's board on the stands `look` drew (each given its PlayerStand and a
// collider on "PlayerStand"), the ground collider the pointer is projected onto, drag and drop, and
// the screen's panel under `canvas` (a screen canvas's object).
TeamScreenParts BuildTeamScreen(engine::core::Engine& engine, const MenuLook& look,
                                engine::core::SceneObject& canvas);

// A display board of 40 stands with their look (the League board): no stand colliders, so a drag on
// the Team screen never drops there; no dragging. Its Init places the stands. Parent it under the
// League screen's object: hidden with the screen, its figures leave the physics world and the Team
// screen's drag cannot pick them up.
formation::FormationController& BuildDisplayBoard(engine::core::Engine& engine, const std::string& name,
                                                  engine::core::SceneObject* parent = nullptr);

// A hand whose fingertip points at `at` (0..1 of the button's rectangle), beating toward it while
// shown. A child of the button, so it follows the button wherever the layout puts it; starts hidden.
engine::core::SceneObject& PointingHand(engine::core::SceneObject& button, const glm::vec2& at,
                                        float scale = 1.0f);

// Turns a drawn stand into a board stand: PlayerStand, its disc lowered so a figure at the stand's
// centre stands on it, and (with `collider`) a collider on the disc on layer "PlayerStand".
void MakeBoardStand(engine::core::SceneObject& stand, bool collider = true);

}  // namespace game::scenes
