#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };

// The on-screen stick. Its object's rectangle (with a raycast-target image, usually invisible)
// is the touch area; `background` is the ring and `handle` the knob inside it (a child of the
// ring). A press and every drag turn the finger's offset from the ring's centre into the input:
// one ring radius is full deflection, offsets inside `deadZone` (0..1) read zero, longer ones are
// cut to length 1. The knob follows at `handleRange` ring radii per unit of input; a release sets
// the input to zero and centres the knob.
//
// Extensions override the pointer handlers and Start and call the base versions; a floating
// stick moves the ring under the finger with ScreenPointToAnchoredPosition before the base press.
// Drags count only after the base press has run, so an extension that refuses a press (by not
// calling the base) gets no input from that finger.
class Joystick : public core::Component, public IPointerHandler {
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    core::Ref<RectTransform> background;
    core::Ref<RectTransform> handle;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    glm::vec2 Direction() const { return _input; }
    bool IsHeld() const { return _held; }

    // First run: centres the ring's pivot and anchors on its position and the knob in the ring.
    void Start() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    // The anchored position of a child of the touch area (the ring, say) that puts the child's
    // pivot under the screen point. Anchor and pivot are the child's own.
    glm::vec2 ScreenPointToAnchoredPosition(const glm::vec2& screenPoint) const;
    // Turns a raw offset (in ring radii) into the input: axis options, dead zone, length cut.
    virtual glm::vec2 ShapeInput(const glm::vec2& raw) const;

    glm::vec2 _input{0.0f};
    bool _held = false;

private:
    void centreHandle();
};

}  // namespace engine::ui
