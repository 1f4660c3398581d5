#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

// A pressable element: while held it shrinks a little and darkens its image; a release over it
// runs `onClick`. Needs a raycast-target graphic on its object or below it to be pressed.
class Button : public core::Component, public IPointerHandler {
public:
    std::function<void()> onClick;
    // Runs before every button's own click: one feedback (a tap's sound) for all of them.
    static inline std::function<void()> onAnyClick;
    bool interactable = true;
    core::Ref<Graphic> targetGraphic;  // tinted while pressed; defaults to the graphic on this object
    float pressedScale = 0.94f;
    glm::vec4 pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    glm::vec4 disabledTint{0.65f, 0.65f, 0.65f, 0.8f};

    bool IsPressed() const { return _pressed; }
    // Runs the click as a press would (for code and tests); ignored when not interactable.
    void Click();
    void SetInteractable(bool value);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void showState();

    bool _pressed = false;
};

}  // namespace engine::ui
