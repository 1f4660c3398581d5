#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A line (or lines) of text in the element's rectangle. Sizes are canvas units; the UI turns
// them into pixels. Labels take no presses unless `raycastTarget` is set.
class Label : public Graphic {
public:
    Label() {
        raycastTarget = false;
        color = glm::vec4(1.0f);
    }

    std::string text;
    float fontSize = 48.0f;
    render::TextAlign alignment = render::TextAlign::Center;
    bool bold = false;
    float outlineWidth = 0.0f;  // readability over the pitch
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    // Shrinks the font (down to `minFontSize`) until the text fits the rectangle's width.
    bool bestFit = false;
    float minFontSize = 16.0f;

    // The font size used for the last draw's rectangle width (bestFit applied).
    float FittedFontSize(float rectWidth) const;

    void Draw(const RectTransform& rect, render::DrawList2D& out) const override;

private:
    // The last measurement, so an unchanged label is not measured every frame.
    mutable std::string _measuredText;
    mutable float _measuredSize = -1.0f;
    mutable bool _measuredBold = false;
    mutable float _measuredWidth = 0.0f;
};

}  // namespace engine::ui
