#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::menu {

// Switches between the menu's two camera rigs: the normal view (Stadium and Team screens) and the
// league view of the opponent's half.
class MenuCameraManager : public engine::core::Component {
public:
    enum class CameraType : std::int32_t { Normal = 0, League = 1 };

    engine::core::Ref<engine::core::SceneObject> normalCamera;
    engine::core::Ref<engine::core::SceneObject> leagueCamera;

    // The new rig goes on before the old one goes off, so there is never a frame without a camera.
    void SetCamera(CameraType type);
};

}  // namespace game::menu
