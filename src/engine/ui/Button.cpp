/*
 * Pointer events, disabling and SetInteractable update the pressed and interactable flags, then
 * showState works out scale and tint afresh from both. A click arrives as its own event and does
 * not consult the pressed flag.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
    showState();
}

void Button::OnDisable() {
    _pressed = false;
    showState();
}

// Writing the public `interactable` directly would leave the old tint, and a held press, until
// something else refreshes them.
void Button::SetInteractable(bool value) {
    interactable = value;
    if (!interactable) _pressed = false;
    showState();
}

void Button::showState() {
    if (auto* rect = Object().GetComponent<RectTransform>())
        rect->SetFeedbackScale(_pressed ? pressedScale : 1.0f);
    if (Graphic* g = targetGraphic.Get()) {
        g->SetTint(!interactable ? disabledTint : _pressed ? pressedTint : glm::vec4(1.0f));
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    _pressed = true;
    showState();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    showState();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    if (onAnyClick) onAnyClick();
    if (onClick) onClick();
}

}  // namespace engine::ui
