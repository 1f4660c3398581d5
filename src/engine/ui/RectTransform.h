#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiFamily.h"

namespace engine::ui {

class Canvas;

// Axis-aligned box in screen pixels (y down).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

// The placement of a UI element inside its parent's rectangle, in canvas units with y up.
//
// The anchors pick a point or a box of the parent's rectangle (0..1 each way, (0, 0) bottom
// left); the element's pivot sits `anchoredPosition` away from the anchor point (the anchor box
// blended by the pivot), and its size is the anchor box's size plus `sizeDelta`. The object's
// Transform adds local scale and the turn about z (about the pivot); its position is not used.
class RectTransform : public core::Component {
public:
    RectTransform() { AddFamilyBits(kRectFamily); }
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    // For direct children of a screen canvas: lay out in the whole screen, not the safe area.
    bool ignoreSafeArea = false;

    // Anchor at one point with a fixed size.
    void SetAnchor(const glm::vec2& anchor, const glm::vec2& size,
                   const glm::vec2& position = glm::vec2(0.0f));
    // Stretch over the parent with margins (left, bottom, right, top) in canvas units.
    void Stretch(const glm::vec4& margins = glm::vec4(0.0f));

    // ---- results of the last layout (see UiSystem); all are zero before the first one. Each
    // brings a stale canvas (Canvas) up to date first.
    bool IsLaidOut() const { return Frame().valid; }
    const LayoutFrame& Frame() const {
        bringCanvasUpToDate();
        return _frame;
    }
    glm::vec2 Size() const { return Frame().rectSize; }
    ScreenRect GetScreenRect() const;  // bounds on screen, turn included
    glm::vec2 ScreenPivot() const;     // the pivot in pixels
    bool ContainsScreenPoint(const glm::vec2& px) const { return Frame().Contains(px); }
    // A screen point in this element's units, measured from its pivot (y up).
    bool ScreenToLocal(const glm::vec2& px, glm::vec2& local) const { return Frame().FromPixels(px, local); }
    // The anchored position that would put this element's pivot on `px`.
    glm::vec2 AnchoredPositionAt(const glm::vec2& px) const;
    float ScaleFactor() const;  // pixels per canvas unit of the canvas that laid it out
    // The last layout as it is, for draws and hit tests: they only ever see fresh layouts.
    const LayoutFrame& LaidOutFrame() const { return _frame; }

    // Lays this element (not its children) out again from its parent's last layout, so a handler
    // that just moved it can measure it in the same frame.
    void Refresh();

    // Extra scale for press feedback, on top of the Transform's scale.
    void SetFeedbackScale(float s) { _feedbackScale = s; }

    // Used by the canvas: lays out against `parent` and returns this element's frame.
    const LayoutFrame& LayoutIn(const LayoutFrame& parent, float scaleFactor);

private:
    LayoutFrame parentFrame() const;
    void bringCanvasUpToDate() const;

    LayoutFrame _frame;
    LayoutFrame _parent;
    float _scaleFactor = 1.0f;
    float _feedbackScale = 1.0f;
};

}  // namespace engine::ui
