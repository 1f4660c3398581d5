#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/scenes/TeamScreenLayout.h"
#include "support/TestSupport.h"

namespace testing_support {

// The Team screen's board in a headless engine: the catalogue, the menu camera, the 40 stands, the
// ground, drag and drop and the Team screen with its panel, without the stadium models. Tests drive
// it as a player does, through pointer presses at the screen points of world positions.
class MenuBoardTest : public HeadlessTest {
protected:
    MenuBoardTest();

    // Builds the scene; the record (UserStats::Instance) should be set up before. `fullLook` builds
    // the menu's whole scenery (stadium, sun) as the game does, for pictures.
    void BuildBoard(bool fullLook = false);
    // Shows the Team screen (sets it up the first time) and runs a frame.
    void ShowTeamScreen();

    game::formation::FormationController& Board() { return *_parts.board; }
    game::scenes::TeamScreenParts& Parts() { return _parts; }
    game::formation::PlayerStand* StandAt(int column, int row) const;
    game::formation::FormationDummyPlayer* FigureAt(int column, int row) const;
    // The stand's centre on the ground (height 0), world space.
    glm::vec3 GroundAt(int column, int row) const;
    // Pixels of a world point on the drawable, through the main camera.
    glm::vec2 ScreenOf(const glm::vec3& world) const;

    // One frame each.
    void Press(const glm::vec2& px);
    void MoveTo(const glm::vec2& px);
    void Release(const glm::vec2& px);
    // Press at `from`, move there in a few frames, hold so the figure catches up, release at `to`.
    void Drag(const glm::vec2& from, const glm::vec2& to);
    void DragCell(int fromColumn, int fromRow, int toColumn, int toRow);

    // Idle figures waiting in the pool of a level.
    std::size_t Idle(int level) const;

private:
    game::scenes::TeamScreenParts _parts;
};

}  // namespace testing_support
