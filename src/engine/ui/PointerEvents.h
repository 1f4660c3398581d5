#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

// One pointer's event: positions in drawable pixels from the top-left corner.
struct PointerEventData {
    int pointerId = -1;  // input::kMousePointerId or a finger id
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this press
};

// Implemented by UI components that take presses (buttons, the joystick). The UI sends a press
// to the nearest handler at or above the topmost raycast target under the pointer; drags and the
// release go to that same handler, and a click follows when the release is over it again.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

}  // namespace engine::ui
