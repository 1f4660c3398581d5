/*
 * Puts up the menu's team screen in a headless engine and works it by pointer. BuildBoard fills
 * `_parts`, which the stand lookups and ShowTeamScreen read, so it comes first. A cell goes from
 * its stand to a ground point, through the main camera to a screen position, and from there into
 * pointer events. Each event is followed by a step, so the screen handles it before the next
 * arrives.
 */
#include "support/MenuBoardTest.h"

#include <string>

#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/LookTuning.h"
#include "game/art/Stadium.h"
#include "game/foundation/ObjectPooler.h"
#include "game/menu/TeamScreen.h"
#include "game/scenes/Catalogue.h"

namespace testing_support {

namespace tn = game::art::tuning;

MenuBoardTest::MenuBoardTest() = default;

// With `fullLook` the game's own menu look is built. Otherwise only a camera and the board's
// stands are made, enough for the team screen and for ScreenOf to project through.
void MenuBoardTest::BuildBoard(bool fullLook) {
    auto& engine = Eng();
    game::scenes::RegisterCatalogue(engine);
    if (fullLook) {
        const game::scenes::MenuLook look = game::scenes::BuildMenuLook(engine);
        auto& canvas = engine::ui::build::CreateCanvas(engine, "MenuCanvas");
        _parts = game::scenes::BuildTeamScreen(engine, look, canvas.Object());
        return;
    }
    game::scenes::MenuLook look;
    auto& rig = engine.CreateObject("NormalCamera");
    auto* cam = rig.AddComponent<engine::render::Camera>();
    // Field of view, position and target come from the game's tuning values, so cells are seen
    // from the angle the tuning sets for the menu.
    cam->fieldOfView = tn::kMenuCameraFov;
    cam->nearClip = 1.0f;
    cam->farClip = 400.0f;
    rig.GetTransform().SetPosition(tn::kMenuCameraPosition);
    rig.GetTransform().LookAt(tn::kMenuCameraTarget);
    look.normalCamera = &rig;
    auto& board = engine.CreateObject("FormationBoard");
    look.stands = game::art::BuildBoardStands(board);
    auto& canvas = engine::ui::build::CreateCanvas(engine, "MenuCanvas");
    _parts = game::scenes::BuildTeamScreen(engine, look, canvas.Object());
}

void MenuBoardTest::ShowTeamScreen() {
    _parts.screen->SetScreen(true);
    Steps(1);
}

// The grid position is (column, row): the column goes into x and the row into y.
game::formation::PlayerStand* MenuBoardTest::StandAt(int column, int row) const {
    return _parts.board->GetStand(glm::vec2(static_cast<float>(column), static_cast<float>(row)));
}

// Null both when the cell has no stand and when its stand has no figure.
game::formation::FormationDummyPlayer* MenuBoardTest::FigureAt(int column, int row) const {
    auto* stand = StandAt(column, row);
    return stand ? stand->Player() : nullptr;
}

// The height is dropped to 0 so that a drag aims at the floor of the cell. The cell must have a
// stand.
glm::vec3 MenuBoardTest::GroundAt(int column, int row) const {
    glm::vec3 p = StandAt(column, row)->GetTransform().Position();
    p.y = 0.0f;
    return p;
}

glm::vec2 MenuBoardTest::ScreenOf(const glm::vec3& world) const {
    auto& engine = const_cast<MenuBoardTest*>(this)->Eng();
    // The same drawable size scales the projection, so the result is in the pixels that Press,
    // MoveTo and Release take.
    const glm::vec2 size(engine.Service<engine::render::FrameDrawing>().drawableSize);
    return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(world, size));
}

void MenuBoardTest::Press(const glm::vec2& px) {
    engine::input::PointerInput::Get().MouseButton(0, true, px);
    Steps(1);
}

void MenuBoardTest::MoveTo(const glm::vec2& px) {
    engine::input::PointerInput::Get().MouseMove(px);
    Steps(1);
}

void MenuBoardTest::Release(const glm::vec2& px) {
    engine::input::PointerInput::Get().MouseButton(0, false, px);
    Steps(1);
}

void MenuBoardTest::Drag(const glm::vec2& from, const glm::vec2& to) {
    Press(from);
    constexpr int kMoveFrames = 6;
    // Six equal moves, the last exactly on `to`: from x 0 to 60 the pointer visits 10, 20, 30, 40,
    // 50 and 60.
    for (int i = 1; i <= kMoveFrames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / kMoveFrames));
    for (int i = 0; i < 20; ++i) MoveTo(to);  // the figure trails the finger
    Release(to);
}

// Both ends are projected before the press, so movement during the drag does not shift the target.
void MenuBoardTest::DragCell(int fromColumn, int fromRow, int toColumn, int toRow) {
    Drag(ScreenOf(GroundAt(fromColumn, fromRow)), ScreenOf(GroundAt(toColumn, toRow)));
}

std::size_t MenuBoardTest::Idle(int level) const {
    auto* pooler = game::foundation::ObjectPooler::SceneInstance();
    // Pool names count from 0, so level 1 is "DummyPlayer_0". Without a pooler the answer is 0,
    // the same as for a pool with nothing idle.
    return pooler ? pooler->IdleCount("DummyPlayer_" + std::to_string(level - 1)) : 0;
}

}  // namespace testing_support
