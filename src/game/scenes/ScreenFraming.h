#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraFraming.h"
#include "engine/ui/RectTransform.h"

namespace game::scenes {

// Keeps a camera's framing window between the UI at the top of the screen and the UI at the
// bottom: the window's top is the lowest bottom edge of the shown `above` elements, its bottom the
// highest top edge of the shown `below` ones. While none of one kind is shown the last window stays,
// so a rig shared by two screens keeps its picture.
class UiFramingWindow : public engine::core::Component {
public:
    engine::core::Ref<engine::render::CameraFraming> framing;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> above;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> below;

    void Update() override;
};

// What the cameras keep in view, in world space.
std::vector<glm::vec3> MenuBoardPoints(const std::vector<glm::vec3>& standCentres);  // stands and figures
std::vector<glm::vec3> OpponentBoardPoints();  // the opponent's cells of the league board, with figures
std::vector<glm::vec3> PitchPoints();          // the lines' corners and both goals

// Adds framing to a camera rig tuned at `baseFieldOfView`, and the window that follows the UI.
engine::render::CameraFraming& AddFraming(engine::core::SceneObject& cameraRig, std::vector<glm::vec3> points,
                                          float baseFieldOfView);
UiFramingWindow& AddUiWindow(engine::render::CameraFraming& framing,
                             std::vector<engine::core::Ref<engine::ui::RectTransform>> above,
                             std::vector<engine::core::Ref<engine::ui::RectTransform>> below);

}  // namespace game::scenes
