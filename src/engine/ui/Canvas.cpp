/*
 * Works out how many pixels a canvas unit takes and where the root rectangle lies, then walks the
 * objects below to place their rectangles and list their graphics in draw order. LayoutRoot has to
 * run before LayoutTree, which reads the frames, scale and shown flag it leaves, and which adds
 * nothing while that flag is off. UiSystem knows the canvas from OnEnable until OnDisable.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// The blend is a weighted geometric mean of the two ratios: a 1080 x 2400 screen on a 1080 x 1920
// reference has ratios 1 and 1.25, and match 0.5 gives about 1.118.
float Canvas::ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float m = glm::clamp(match, 0.0f, 1.0f);
    const float logW = std::log(screen.x / reference.x);
    const float logH = std::log(screen.y / reference.y);
    return std::exp(logW + (logH - logW) * m);
}

float Canvas::FitScale(const glm::vec2& area, const glm::vec2& reference) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || area.x <= 0.0f || area.y <= 0.0f) return 1.0f;
    return std::min(area.x / reference.x, area.y / reference.y);
}

void Canvas::layoutArea(const glm::vec2& screen, const glm::vec4& safe, glm::vec2& min,
                        glm::vec2& size) const {
    min = glm::vec2(safe.x, safe.w);  // left, bottom
    // Insets come as left, top, right, bottom; ones larger than the screen give an empty area, not
    // a negative size.
    size = glm::max(glm::vec2(0.0f), screen - min - glm::vec2(safe.z, safe.y));
    if (maxAspect > 0.0f && size.x > size.y * maxAspect) {
        // A 1920 x 1080 area with maxAspect 0.5 keeps a column 540 wide, moved 690 to the right.
        const float w = size.y * maxAspect;
        min.x += (size.x - w) * 0.5f;
        size.x = w;
    }
}

float Canvas::scaleFor(const glm::vec2& screen, const glm::vec2& area) const {
    if (scaling == CanvasScaling::Fit) return FitScale(area, referenceResolution);
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

void Canvas::OnEnable() {
    if (_registered) return;
    GetEngine().Service<UiSystem>().Register(this);
    _registered = true;
}

void Canvas::OnDisable() {
    if (!_registered) return;
    if (auto* ui = GetEngine().FindService<UiSystem>()) ui->Unregister(this);
    _registered = false;
    _shown = false;
    // Nothing lays out a disabled canvas: its elements keep what they had.
    _stale = false;
}

void Canvas::layOutNow() const {
    // Only ever stale while enabled, and components are never made const.
    GetEngine().Service<UiSystem>().LayOutNow(const_cast<Canvas&>(*this));
}

void Canvas::LayoutRoot(const glm::vec2& screen, const glm::vec4& safe, const render::Camera* camera) {
    glm::vec2 areaMin, areaSize;
    layoutArea(screen, safe, areaMin, areaSize);
    float k = scaleFor(screen, areaSize);
    _shown = false;
    _stale = false;
    // Cleared before the early returns below, so a world point with no camera, or nearer than the
    // near plane, keeps no valid frame from an earlier layout.
    _safeFrame.valid = _fullFrame.valid = false;
    if (mode == CanvasMode::Screen) {
        // Canvas units have y up from the bottom-left corner; pixels have y down from the top.
        const glm::mat3 toPixels(glm::vec3(k, 0, 0), glm::vec3(0, -k, 0), glm::vec3(0, screen.y, 1));
        _fullFrame = LayoutFrame{toPixels, glm::vec2(0.0f), screen / k, true};
        _safeFrame = LayoutFrame{toPixels, areaMin / k, areaSize / k, true};
        _depth = 0.0f;
    } else {
        if (!camera) return;
        const glm::vec3 p = camera->WorldToScreenPoint(GetTransform().Position() + worldOffset, screen);
        if (p.z < camera->nearClip) return;
        k *= worldScale;
        const glm::mat3 toPixels(glm::vec3(k, 0, 0), glm::vec3(0, -k, 0), glm::vec3(p.x, p.y, 1));
        // The rectangle is centred on local zero, which the matrix puts at the projected point.
        // Both frames are equal, so ignoreSafeArea changes nothing here.
        _fullFrame = _safeFrame = LayoutFrame{toPixels, -0.5f * worldRectSize, worldRectSize, true};
        _depth = p.z;
    }
    _scaleFactor = k;
    _shown = true;
}

void Canvas::LayoutTree(std::vector<DrawEntry>& out) {
    if (!_shown) return;
    for (core::Transform* child : GetTransform().Children()) visit(child->Object(), _safeFrame, true, out);
}

void Canvas::visit(core::SceneObject& obj, const LayoutFrame& parent, bool topLevel,
                   std::vector<DrawEntry>& out) {
    if (!obj.ActiveSelf()) return;
    RectTransform* rect = nullptr;
    // The whole list is searched for a canvas before anything is appended, since one may come
    // after a graphic.
    for (const auto& c : obj.Components()) {
        const unsigned char family = c->FamilyBits();
        if (family & kCanvasFamily) return;  // a nested canvas draws itself
        if (!rect && (family & kRectFamily)) rect = static_cast<RectTransform*>(c.get());
    }
    // An object without a rectangle passes its parent's frame through to its children.
    const LayoutFrame* frame = &parent;
    if (rect) {
        frame = &rect->LayoutIn(topLevel && rect->ignoreSafeArea ? _fullFrame : parent, _scaleFactor);
        for (const auto& c : obj.Components()) {
            if (!(c->FamilyBits() & kGraphicFamily)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (g->IsActiveAndEnabled()) out.push_back(DrawEntry{g, rect, takesPointers});
        }
    }
    for (core::Transform* child : obj.GetTransform().Children()) {
        // Children are appended after their parent's graphics and so draw over them. topLevel
        // survives objects without a rectangle, so ignoreSafeArea still works below those.
        visit(child->Object(), *frame, topLevel && !rect, out);
    }
}

}  // namespace engine::ui
