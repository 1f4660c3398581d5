#pragma once

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/formation/FormationController.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/ScenesManager.h"
#include "game/scenes/Catalogue.h"
#include "game/scenes/MenuLayout.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace menu_test {

// The menu scene as the game builds it, in a headless engine, driven through pointer presses and
// keys the way a player does. The scene list is the game's, so Play really loads the match.
class MenuSceneTest : public testing_support::HeadlessTest {
protected:
    // Starts the menu. Set the record (UserStats::Instance) and flags before; `firstStart` leaves
    // "FirstTime" unset, otherwise it is stored as 1 (a later start).
    void StartMenu(bool firstStart = false, game::scenes::MenuLayoutOptions options = {}) {
        if (!firstStart) Store().SetInt("FirstTime", 1);
        StartFrameServices();
        game::scenes::RegisterCatalogue(Eng());
        Eng().SetSceneList(
            {{"Menu",
              [this, options](engine::core::Scene&) { parts = game::scenes::BuildMenu(Eng(), options); }},
             {"Match", game::scenes::BuildMatchScene}});
        Eng().LoadSceneNow(game::foundation::kMenuSceneIndex);
        Steps(1);  // the first layout: buttons get their places on screen
    }

    static glm::vec2 CentreOf(const engine::core::Component& c) {
        return c.Object().GetComponent<engine::ui::RectTransform>()->GetScreenRect().Center();
    }
    // A finger-sized press and release over a button, a frame each, then a frame to settle.
    void Tap(const engine::core::Component& button) { TapAt(CentreOf(button)); }
    void TapAt(const glm::vec2& px) {
        auto& in = engine::input::PointerInput::Get();
        in.MouseMove(px);
        in.MouseButton(0, true, px);
        Steps(1);
        in.MouseButton(0, false, px);
        Steps(2);
    }
    void PressKey(engine::input::Key key) {
        auto& keys = engine::input::KeyInput::Get();
        keys.KeyEvent(key, true);
        Steps(1);
        keys.KeyEvent(key, false);
        Steps(2);
    }
    static bool Shown(const engine::core::Component* c) { return c && c->Object().ActiveInHierarchy(); }

    // The screen point of a Team board stand's foot (column, row).
    glm::vec2 ScreenOfCell(int column, int row) {
        auto* s = parts.team.board->GetStand({static_cast<float>(column), static_cast<float>(row)});
        glm::vec3 p = s->GetTransform().Position();
        p.y = 0.0f;
        const glm::vec2 size(Eng().Service<engine::render::FrameDrawing>().drawableSize);
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(p, size));
    }
    // Press on one point, travel to the other in a dozen frames, release there.
    void DragAcross(const glm::vec2& from, const glm::vec2& to) {
        auto& in = engine::input::PointerInput::Get();
        in.MouseMove(from);
        in.MouseButton(0, true, from);
        Steps(1);
        for (int i = 1; i <= 12; ++i) {
            in.MouseMove(from + (to - from) * (static_cast<float>(i) / 12.0f));
            Steps(1);
        }
        in.MouseButton(0, false, to);
        Steps(1);
    }
    void DragCell(int fromColumn, int fromRow, int toColumn, int toRow) {
        DragAcross(ScreenOfCell(fromColumn, fromRow), ScreenOfCell(toColumn, toRow));
    }

    game::scenes::MenuParts parts;
};

}  // namespace menu_test
