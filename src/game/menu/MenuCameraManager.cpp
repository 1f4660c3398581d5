/*
 * Resolves the requested type into one object to switch on and one to switch off, then applies
 * both. A value outside the two cases returns before either camera is touched, and an unset
 * reference is skipped.
 */
#include "game/menu/MenuCameraManager.h"

namespace game::menu {

void MenuCameraManager::SetCamera(CameraType type) {
    engine::core::SceneObject* on = nullptr;
    engine::core::SceneObject* off = nullptr;
    switch (type) {
        case CameraType::League:
            on = leagueCamera.Get();
            off = normalCamera.Get();
            break;
        case CameraType::Normal:
            on = normalCamera.Get();
            off = leagueCamera.Get();
            break;
        default:
            return;
    }
    if (on) on->SetActive(true);
    if (off) off->SetActive(false);
}

}  // namespace game::menu
