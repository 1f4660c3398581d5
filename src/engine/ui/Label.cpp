#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

float Label::FittedFontSize(float rectWidth) const {
    if (!bestFit || text.empty() || rectWidth <= 0.0f) return fontSize;
    if (_measuredSize != fontSize || _measuredBold != bold || _measuredText != text) {
        _measuredText = text;
        _measuredSize = fontSize;
        _measuredBold = bold;
        _measuredWidth = TextMetrics::MeasureWidth(text, fontSize, bold);
    }
    const float w = _measuredWidth + 2.0f * outlineWidth;
    if (w <= rectWidth) return fontSize;
    return std::max(minFontSize, fontSize * rectWidth / w);
}

void Label::Draw(const RectTransform& rect, render::DrawList2D& out) const {
    const LayoutFrame& f = rect.LaidOutFrame();
    const glm::vec4 c = DrawColor();
    if (!f.valid || text.empty() || c.a <= 0.0f) return;
    const glm::vec2 scale = f.PixelScale();
    if (scale.x <= 1e-4f || scale.y <= 1e-4f) return;
    // Text is laid out upright; a turned element keeps its text level at the turned centre.
    const glm::vec2 centre = f.ToPixels(f.rectMin + f.rectSize * 0.5f);
    const glm::vec2 half = glm::abs(f.rectSize) * 0.5f * scale;
    render::DrawList2D::Text t;
    t.text = text;
    t.min = centre - half;
    t.max = centre + half;
    t.pixelSize = FittedFontSize(std::abs(f.rectSize.x)) * scale.y;
    t.color = c;
    t.align = alignment;
    t.bold = bold;
    t.outline = outlineWidth * scale.y;
    t.outlineColor = glm::vec4(glm::vec3(outlineColor), outlineColor.a * c.a);
    // Moved in rather than copied: a long text then costs one allocation per frame, not two.
    out.items.push_back(render::DrawList2D::Item{true, {}, std::move(t)});
}

}  // namespace engine::ui
