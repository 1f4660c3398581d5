/*
 * Places a UI element by turning its anchors, size and pivot into a map from its own units to
 * screen pixels. LayoutIn does the arithmetic against a parent's frame and stores the result the
 * queries read. Those queries first have the nearest canvas bring itself up to date, so even a
 * const call can start a layout. Refresh runs LayoutIn for this one element, using the nearest
 * frame above it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::SetAnchor(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Stretch(const glm::vec4& margins) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // With a stretched box the pivot's offset and the size change share the margins.
    sizeDelta = glm::vec2(-(margins.x + margins.z), -(margins.y + margins.w));
    // The pivot is read now, so set it first: changing it later shifts a box with margins. With a
    // parent 200 wide, margins 10 and 30 and pivot 0.5, the width is 160 and the position -10,
    // which puts the left edge at 10.
    anchoredPosition = glm::vec2(margins.x - (margins.x + margins.z) * pivot.x,
                                 margins.y - (margins.y + margins.w) * pivot.y);
}

const LayoutFrame& RectTransform::LayoutIn(const LayoutFrame& parent, float scaleFactor) {
    _parent = parent;
    _scaleFactor = scaleFactor;
    const glm::vec2 a0 = parent.rectMin + anchorMin * parent.rectSize;
    const glm::vec2 a1 = parent.rectMin + anchorMax * parent.rectSize;
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;

    const auto& t = GetTransform();
    const glm::vec2 s = glm::vec2(t.LocalScale()) * _feedbackScale;
    // The turn about z, read from where the rotation takes the x axis.
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    float c = 1.0f, sn = 0.0f;  // most elements are not turned: no angle to work out every frame
    // A half turn also leaves y at zero but points x backwards, so the second test is needed to
    // catch it.
    if (x.y != 0.0f || x.x <= 0.0f) {
        const float angle = std::atan2(x.y, x.x);
        c = std::cos(angle);
        sn = std::sin(angle);
    }
    // The columns are the scaled, turned x and y axes and the pivot's place in the parent's units.
    // Scale comes before the turn, so it acts along the element's own axes.
    const glm::mat3 local(glm::vec3(c * s.x, sn * s.x, 0.0f), glm::vec3(-sn * s.y, c * s.y, 0.0f),
                          glm::vec3(pivotAt, 1.0f));

    _frame.toPixels = parent.toPixels * local;
    // The pivot is the origin, so a width of 100 with pivot 0.5 runs from -50 to 50. Children
    // anchor to this rectangle.
    _frame.rectMin = -pivot * size;
    _frame.rectSize = size;
    _frame.valid = parent.valid;
    return _frame;
}

LayoutFrame RectTransform::parentFrame() const {
    // Objects with neither component are passed over, and a rectangle wins over a canvas on the
    // same object. With nothing found, the default frame is returned, which is not valid.
    for (core::SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if (auto* r = p->GetComponent<RectTransform>()) return r->Frame();
        if (auto* c = p->GetComponent<Canvas>()) return c->RootFrame(ignoreSafeArea);
    }
    return {};
}

void RectTransform::bringCanvasUpToDate() const {
    // The nearest canvas up the tree is the one that lays this element out.
    for (const core::SceneObject* o = &Object(); o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // The cast below checks nothing itself; this bit is what vouches for the type.
            if (!(c->FamilyBits() & kCanvasFamily)) continue;
            static_cast<const Canvas*>(c.get())->BringUpToDate();
            return;
        }
    }
}

void RectTransform::Refresh() {
    bringCanvasUpToDate();
    const auto* canvas = Object().GetComponentInParent<Canvas>();
    LayoutIn(parentFrame(), canvas ? canvas->ScaleFactor() : _scaleFactor);
}

glm::vec2 RectTransform::AnchoredPositionAt(const glm::vec2& px) const {
    bringCanvasUpToDate();
    const LayoutFrame parent = parentFrame();
    glm::vec2 local(0.0f);
    // A parent scaled to nothing cannot be inverted. The present position is the answer then, so a
    // caller that assigns it leaves the element in place.
    if (!parent.FromPixels(px, local)) return anchoredPosition;
    const glm::vec2 a0 = parent.rectMin + anchorMin * parent.rectSize;
    const glm::vec2 a1 = parent.rectMin + anchorMax * parent.rectSize;
    return local - (a0 + (a1 - a0) * pivot);
}

ScreenRect RectTransform::GetScreenRect() const {
    bringCanvasUpToDate();
    const glm::vec2 lo = _frame.rectMin, hi = _frame.rectMin + _frame.rectSize;
    // A turn can make any corner the outermost, and y flips on the way to pixels, so the bounds
    // need all four.
    const glm::vec2 corners[4] = {_frame.ToPixels(lo), _frame.ToPixels({hi.x, lo.y}), _frame.ToPixels(hi),
                                  _frame.ToPixels({lo.x, hi.y})};
    ScreenRect r{corners[0], corners[0]};
    for (const auto& p : corners) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

glm::vec2 RectTransform::ScreenPivot() const { return Frame().ToPixels(glm::vec2(0.0f)); }

float RectTransform::ScaleFactor() const {
    bringCanvasUpToDate();
    return _scaleFactor;
}

}  // namespace engine::ui
