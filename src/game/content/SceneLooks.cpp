/*
 * Assembles what each scene shows: pitch, sun and camera for a match, just a sun for the menu.
 */
#include "game/content/SceneLooks.h"

namespace game::content {

MatchLook BuildMatchLook(engine::core::Engine& engine) {
    MatchLook look;
    look.pitch = BuildPitch(engine);
    look.sun = &BuildSun(engine);
    look.camera = &BuildMatchCamera(engine);
    return look;
}

MenuLook BuildMenuLook(engine::core::Engine& engine) {
    MenuLook look;
    look.sun = &BuildSun(engine);
    return look;
}

}  // namespace game::content
