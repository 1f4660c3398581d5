#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiFamily.h"

namespace engine::ui {

class RectTransform;

// Something the UI draws into its element's rectangle: an image or a text label.
class Graphic : public core::Component {
public:
    Graphic() { AddFamilyBits(kGraphicFamily); }
    glm::vec4 color{1.0f};
    // Counts for pointer-over-UI tests and takes presses for the handlers above it.
    bool raycastTarget = true;

    // `color` times the feedback tint (a pressed button darkens its image this way).
    glm::vec4 DrawColor() const { return color * _tint; }
    void SetTint(const glm::vec4& tint) { _tint = tint; }

    virtual void Draw(const RectTransform& rect, render::DrawList2D& out) const = 0;

protected:
    // One quad covering [localMin, localMax] of `frame`, turned with it. False when it is
    // scaled away to nothing (then nothing is added).
    static bool AddQuad(const LayoutFrame& frame, const glm::vec2& localMin, const glm::vec2& localMax,
                        const glm::vec4& uv, const glm::vec4& color, const render::BitmapPtr& image,
                        render::DrawList2D& out);

private:
    glm::vec4 _tint{1.0f};
};

}  // namespace engine::ui
