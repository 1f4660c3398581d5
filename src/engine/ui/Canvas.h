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

enum class CanvasScaling {
    MatchWidthOrHeight,  // blend of matching the reference width and height (matchWidthOrHeight)
    Fit,                 // the whole reference fits the layout area: nothing is cut on any shape
};

enum class CanvasMode {
    Screen,      // covers the screen, scaled from the reference resolution
    WorldPoint,  // a small rectangle that follows its object's world position on screen (badges)
};

// The root of a UI tree. Every frame the UI lays out the objects under the canvas in hierarchy
// order and draws their graphics in that order, later ones on top.
//
// A canvas that takes no pointers is only looked at, so in a frame nothing draws (a headless run)
// the UI leaves it stale and lays it out when something asks where one of its elements is: the
// answer is the layout of things as they stand at that moment.
//
// Scaling: one canvas unit is `ScaleFactor()` pixels, blended between matching the reference
// width and the reference height by `matchWidthOrHeight` (0 width, 1 height), in log space like
// common engines, so a 1080 x 1920 layout keeps its proportions on any portrait screen. With
// CanvasScaling::Fit the reference fits inside the layout area (the safe area, narrowed to
// `maxAspect`), so the canvas is at least as wide and as tall as the reference and an element
// anchored to an edge never leaves the screen.
class Canvas : public core::Component {
public:
    Canvas() { AddFamilyBits(kCanvasFamily); }
    CanvasMode mode = CanvasMode::Screen;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    CanvasScaling scaling = CanvasScaling::MatchWidthOrHeight;
    // Screen canvases: a safe area wider than this (width / height) keeps a centred column of
    // this shape for the layout, so a portrait layout stays whole in a landscape window. 0: none.
    float maxAspect = 0.0f;
    int sortOrder = 0;  // higher draws later (on top); world-point canvases draw below screen ones
    // False: nothing under this canvas takes presses or counts as being over the UI, whatever
    // its graphics' raycastTarget (a badge over a figure, so a press on it reaches the figure).
    bool takesPointers = true;

    // WorldPoint only: the root rectangle (centred on the point) and where the point is.
    glm::vec2 worldRectSize{160.0f, 80.0f};
    glm::vec3 worldOffset{0.0f};
    float worldScale = 1.0f;  // times the screen canvases' scale factor

    static float ScaleFor(const glm::vec2& screen, const glm::vec2& reference, float match);
    // Fit: the largest scale at which `reference` fits into `area`.
    static float FitScale(const glm::vec2& area, const glm::vec2& reference);

    float ScaleFactor() const {
        BringUpToDate();
        return _scaleFactor;
    }
    // The rectangle that top-level elements anchor to: the safe area, or the whole screen.
    const LayoutFrame& RootFrame(bool wholeScreen = false) const {
        BringUpToDate();
        return wholeScreen ? _fullFrame : _safeFrame;
    }
    // World-point canvases: distance along the view.
    float ViewDepth() const {
        BringUpToDate();
        return _depth;
    }

    // Whether the last UI frame skipped this canvas (see above); its elements' queries lay it out.
    bool IsStale() const { return _stale; }
    void BringUpToDate() const {
        if (_stale) layOutNow();
    }

    struct DrawEntry {
        core::Ref<Graphic> graphic;
        core::Ref<RectTransform> rect;
        bool takesPointers = true;  // the canvas's, so a hit test needs no walk up to it
    };
    // Places the root rectangle for this frame: the screen, or the projected world point.
    void LayoutRoot(const glm::vec2& screen, const glm::vec4& safeInsets, const render::Camera* camera);
    // Lays out the tree under the root and appends its graphics, in draw order, to `out`.
    void LayoutTree(std::vector<DrawEntry>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void layOutNow() const;
    // The layout area in pixels (min from the bottom-left corner, size): the safe area, narrowed
    // to maxAspect.
    void layoutArea(const glm::vec2& screen, const glm::vec4& safe, glm::vec2& min, glm::vec2& size) const;
    float scaleFor(const glm::vec2& screen, const glm::vec2& area) const;
    void visit(core::SceneObject& obj, const LayoutFrame& parent, bool topLevel, std::vector<DrawEntry>& out);

    float _scaleFactor = 1.0f;
    LayoutFrame _safeFrame;
    LayoutFrame _fullFrame;
    bool _shown = false;
    float _depth = 0.0f;
    bool _registered = false;
    bool _stale = false;
};

}  // namespace engine::ui
