/*
 * Turns a finger's position into a stick direction and places the knob to match. A press sets the
 * held flag and runs the drag code at once, so touching off-centre already gives input. A drag
 * measures the finger in the ring's own units, shapes the offset and stores it; a release or a
 * disable clears flag, input and knob together.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Joystick::Start() {
    const glm::vec2 centre(0.5f);
    if (RectTransform* bg = background.Get()) bg->pivot = centre;
    if (RectTransform* h = handle.Get()) {
        h->anchorMin = h->anchorMax = centre;
        h->pivot = centre;
    }
    centreHandle();
}

void Joystick::OnDisable() {
    _input = glm::vec2(0.0f);
    _held = false;
    centreHandle();
}

void Joystick::centreHandle() {
    if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(const glm::vec2& screenPoint) const {
    if (RectTransform* bg = background.Get()) return bg->AnchoredPositionAt(screenPoint);
    return glm::vec2(0.0f);
}

glm::vec2 Joystick::ShapeInput(const glm::vec2& raw) const {
    glm::vec2 v = raw;
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    const float len = glm::length(v);
    // A threshold, not a rescale: with `deadZone` 0.2 a length of 0.2 reads zero, while 0.21
    // passes on as 0.21.
    if (len <= deadZone || len <= 1e-6f) return glm::vec2(0.0f);
    return len > 1.0f ? v / len : v;
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    _held = true;
    OnDrag(data);
}

void Joystick::OnDrag(const PointerEventData& data) {
    RectTransform* bg = background.Get();
    // Only a press this control took (an extension may refuse one) moves the stick.
    if (!bg || !_held) return;
    // The ring may have moved (or been shown) this frame; measure where it is now.
    bg->Refresh();
    glm::vec2 local(0.0f);
    if (!bg->ScreenToLocal(data.position, local)) return;
    const LayoutFrame& f = bg->Frame();
    const glm::vec2 centre = f.rectMin + f.rectSize * 0.5f;
    // The floor keeps the division below finite when the ring has no size.
    const glm::vec2 radius = glm::max(glm::abs(f.rectSize) * 0.5f, glm::vec2(1e-3f));
    // Each axis is divided by its half size: on a ring 300 units wide, a finger 75 units right of
    // centre gives 0.5.
    _input = ShapeInput((local - centre) / radius);
    if (RectTransform* h = handle.Get()) h->anchoredPosition = _input * radius * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData&) {
    _held = false;
    _input = glm::vec2(0.0f);
    centreHandle();
}

}  // namespace engine::ui
