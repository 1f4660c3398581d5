#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiFamily.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class Graphic;
class RectTransform;

enum class CanvasMode {
    Screen,      // covers the screen, scaled from the reference resolution
    WorldPoint,  // a small rectangle that follows its object's world position on screen (badges)
};

// The root of a UI tree. Every frame the UI lays out the objects under the canvas in hierarchy
// order and draws their graphics in that order, later ones on top.
//
// Scaling: one canvas unit is `ScaleFactor()` pixels, blended between matching the reference
// width and the reference height by `matchWidthOrHeight` (0 width, 1 height), in log space like
// common engines, so a 1080 x 1920 layout keeps its proportions on any portrait screen.
class Canvas : public core::Component {
public:
    Canvas() { AddFamilyBits(kCanvasFamily); }
    CanvasMode mode = CanvasMode::Screen;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws later (on top); world-point canvases draw below screen ones

    // WorldPoint only: the root rectangle (centred on the point) and where the point is.
    glm::vec2 worldRectSize{160.0f, 80.0f};
    glm::vec3 worldOffset{0.0f};
    float worldScale = 1.0f;  // times the screen canvases' scale factor

    static float ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match);

    float ScaleFactor() const { return _scaleFactor; }
    // The rectangle that top-level elements anchor to: the safe area, or the whole screen.
    const LayoutFrame& RootFrame(bool wholeScreen = false) const {
        return wholeScreen ? _fullFrame : _safeFrame;
    }
    bool IsShown() const { return _shown; }     // world-point canvases behind the camera are not
    float ViewDepth() const { return _depth; }  // world-point canvases: distance along the view

    struct DrawEntry {
        core::Ref<Graphic> graphic;
        core::Ref<RectTransform> rect;
    };
    // Places the root rectangle for this frame: the screen, or the projected world point.
    void LayoutRoot(const glm::vec2& screen, const glm::vec4& safeInsets, const render::Camera* camera);
    // Lays out the tree under the root and appends its graphics, in draw order, to `out`.
    void LayoutTree(std::vector<DrawEntry>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    void visit(core::SceneObject& obj, const LayoutFrame& parent, bool topLevel, std::vector<DrawEntry>& out);

    float _scaleFactor = 1.0f;
    LayoutFrame _safeFrame;
    LayoutFrame _fullFrame;
    bool _shown = false;
    float _depth = 0.0f;
    bool _registered = false;
};

}  // namespace engine::ui
