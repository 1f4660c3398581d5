#include "engine/render/TextImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine::render {

namespace {
void blend(Bitmap& img, int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a <= 0.0f) return;
    std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * img.width + x) * 4)];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    // Values are never negative here, so adding a half and truncating rounds as lround would.
    for (int k = 0; k < 3; ++k) {
        p[k] =
            static_cast<std::uint8_t>(p[k] * (1.0f - a) + std::clamp(c[k], 0.0f, 1.0f) * 255.0f * a + 0.5f);
    }
    p[3] = static_cast<std::uint8_t>(std::min(255.0f, p[3] + (255.0f - p[3]) * a) + 0.5f);
}

float sampleAlpha(const Bitmap& atlas, glm::vec2 uv) {
    const float x = uv.x * static_cast<float>(atlas.width) - 0.5f;
    const float y = uv.y * static_cast<float>(atlas.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int xi, int yi) {
        xi = std::clamp(xi, 0, atlas.width - 1);
        yi = std::clamp(yi, 0, atlas.height - 1);
        return atlas.rgba[static_cast<std::size_t>((yi * atlas.width + xi) * 4 + 3)] / 255.0f;
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void FillRect(Bitmap& target, const glm::ivec2& min, const glm::ivec2& max, const glm::vec4& color) {
    for (int y = std::max(0, min.y); y < std::min(target.height, max.y); ++y)
        for (int x = std::max(0, min.x); x < std::min(target.width, max.x); ++x) blend(target, x, y, color);
}

bool DrawTextInto(Bitmap& target, const DrawList2D::Text& text) {
    const Font* font = Font::Shared();
    if (!font || target.rgba.size() < static_cast<std::size_t>(target.width * target.height * 4))
        return false;
    const Bitmap& atlas = *font->Atlas();
    const float unitsPerScreenPixel =
        font->SdfUnitsPerPixel() * font->BakeSize() / std::max(1.0f, text.pixelSize);
    const float w = 0.5f * unitsPerScreenPixel;
    const float edge = font->SdfEdge();
    const float outlineEdge =
        text.outline > 0.0f ? std::max(0.04f, edge - text.outline * unitsPerScreenPixel) : edge;
    font->Layout(text, [&](const Font::PlacedGlyph& g) {
        const glm::ivec2 lo(static_cast<int>(std::floor(g.min.x)), static_cast<int>(std::floor(g.min.y)));
        const glm::ivec2 hi(static_cast<int>(std::ceil(g.max.x)), static_cast<int>(std::ceil(g.max.y)));
        const glm::vec2 size = g.max - g.min;
        if (size.x <= 0.0f || size.y <= 0.0f) return;
        for (int y = lo.y; y < hi.y; ++y) {
            for (int x = lo.x; x < hi.x; ++x) {
                const glm::vec2 t =
                    (glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - g.min) / size;
                if (t.x < 0 || t.y < 0 || t.x > 1 || t.y > 1) continue;
                const float d = sampleAlpha(atlas, g.uvMin + (g.uvMax - g.uvMin) * t);
                const float fill = smooth(edge - w, edge + w, d);
                if (text.outline > 0.0f) {
                    const float outer = smooth(outlineEdge - w, outlineEdge + w, d);
                    blend(target, x, y,
                          glm::vec4(glm::vec3(text.outlineColor), text.outlineColor.a * outer * (1 - fill)));
                }
                blend(target, x, y, glm::vec4(glm::vec3(text.color), text.color.a * fill));
            }
        }
    });
    return true;
}

}  // namespace engine::render
