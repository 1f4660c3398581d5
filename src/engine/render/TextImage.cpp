/*
 * Rasterises laid-out text and plain rectangles into four-channel bitmaps on the CPU. The font's
 * layout hands back one quad per glyph; for the pixels of that quad the atlas's distance field is
 * sampled bilinearly, and a smooth step around the edge value turns distance into coverage.
 * Coverage scales the alpha of the outline colour and then of the fill colour. Text and rectangles
 * share the same straight-alpha arithmetic, and pixels are changed in place, so whatever is drawn
 * later lies on top.
 */
#include "engine/render/TextImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"

namespace engine::render {

namespace {
// Straight alpha over what is there. The colour's share is worked out once per colour.
struct Blend {
    float keep = 1.0f;  // share of the old value
    float add[3] = {};  // the colour's share, 0..255
    float alpha = 0.0f;
    explicit Blend(const glm::vec4& c) {
        // A colour with no alpha leaves the defaults, keep 1 and nothing added, so into() gives
        // back each byte unchanged.
        if (c.a <= 0.0f) return;
        alpha = std::clamp(c.a, 0.0f, 1.0f);
        keep = 1.0f - alpha;
        for (int k = 0; k < 3; ++k) add[k] = std::clamp(c[k], 0.0f, 1.0f) * 255.0f * alpha;
    }
    void into(std::uint8_t* p) const {
        // Values are never negative here, so adding a half and truncating rounds as lround would.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * keep + add[k] + 0.5f);
        // Alpha grows towards 255 by the colour's share of what is left: 100 under alpha 0.5
        // becomes 100 + 155 * 0.5 = 177.5, stored as 178. The cap comes before the half is added,
        // so the cast sees at most 255.5.
        p[3] = static_cast<std::uint8_t>(std::min(255.0f, p[3] + (255.0f - p[3]) * alpha) + 0.5f);
    }
};

void blend(Bitmap& img, int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || c.a <= 0.0f) return;
    Blend(c).into(&img.rgba[static_cast<std::size_t>((y * img.width + x) * 4)]);
}

// One axis of a bilinear tap into the atlas: the two texels (clamped) and the far one's weight.
struct Tap {
    int a = 0, b = 0;
    float f = 0.0f;
    bool inside = false;  // the pixel's centre falls inside the glyph's quad
};

// Maps a pixel centre through the quad to a texel position. For a quad at 10 of size 4, uv 0 to
// 0.5 and 16 texels, centre 11.5 gives t = 0.375 and x = 2.5, so texels 2 and 3 at weight 0.5.
// quadSize must not be zero.
Tap tapAt(float pixelCentre, float quadMin, float quadSize, float uvMin, float uvMax, int texels) {
    Tap tap;
    const float t = (pixelCentre - quadMin) / quadSize;
    tap.inside = t >= 0 && t <= 1;
    // Texel centres lie at halves, hence the 0.5. x can fall to -0.5 at the atlas border, where
    // floor gives -1 and both texels clamp to 0.
    const float x = (uvMin + (uvMax - uvMin) * t) * static_cast<float>(texels) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    tap.f = x - static_cast<float>(x0);
    tap.a = std::clamp(x0, 0, texels - 1);
    tap.b = std::clamp(x0 + 1, 0, texels - 1);
    return tap;
}

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void FillRect(Bitmap& target, const glm::ivec2& min, const glm::ivec2& max, const glm::vec4& color) {
    // max is exclusive, and an empty or inverted rectangle runs no loop. The colour's share is
    // computed once for the whole area.
    if (color.a <= 0.0f || target.channels != 4) return;
    const Blend b(color);
    for (int y = std::max(0, min.y); y < std::min(target.height, max.y); ++y)
        for (int x = std::max(0, min.x); x < std::min(target.width, max.x); ++x)
            b.into(&target.rgba[static_cast<std::size_t>((y * target.width + x) * 4)]);
}

bool DrawTextInto(Bitmap& target, const DrawList2D::Text& text) {
    const Font* font = Font::Shared();
    // Also refuses a target that is not four-channel or whose buffer is shorter than its size
    // says, since blending writes four bytes per pixel.
    if (!font || target.channels != 4 ||
        target.rgba.size() < static_cast<std::size_t>(target.width * target.height * 4))
        return false;
    // Held until the end because the raw row pointers below point into its pixels.
    const BitmapPtr atlasHeld = font->Atlas();
    const Bitmap& atlas = *atlasHeld;
    // How much the field changes across one drawn pixel, so edges stay about a pixel soft at any
    // size. With 0.1 units per pixel and a bake size of 32, text at 64 gives 0.05 and text at 16
    // gives 0.2.
    const float unitsPerScreenPixel =
        font->SdfUnitsPerPixel() * font->BakeSize() / std::max(1.0f, text.pixelSize);
    const float w = 0.5f * unitsPerScreenPixel;
    const float edge = font->SdfEdge();
    // The field rises towards the inside of a glyph, so a lower threshold lies further out: by the
    // outline's width in pixels, but not below 0.04.
    const float outlineEdge =
        text.outline > 0.0f ? std::max(0.04f, edge - text.outline * unitsPerScreenPixel) : edge;
    const auto stride = static_cast<std::size_t>(atlas.channels);
    // The field is read from the last channel, which is offset 0 in a one-channel atlas and 3 in a
    // four-channel one.
    const std::uint8_t* alpha = atlas.rgba.data() + (stride - 1);
    std::vector<Tap> columns;
    // At or below this value both smooth steps give 0. The min matters when the 0.04 floor lifts
    // the outline's threshold above the edge.
    const float clear = (text.outline > 0.0f ? std::min(edge, outlineEdge) : edge) - w;
    font->Layout(text, [&](const Font::PlacedGlyph& g) {
        const glm::ivec2 lo(static_cast<int>(std::floor(g.min.x)), static_cast<int>(std::floor(g.min.y)));
        const glm::ivec2 hi(static_cast<int>(std::ceil(g.max.x)), static_cast<int>(std::ceil(g.max.y)));
        const glm::vec2 size = g.max - g.min;
        // Glyphs without an area have nothing to draw and would divide by zero in tapAt.
        if (size.x <= 0.0f || size.y <= 0.0f) return;
        // Each column's and each row's share of the bilinear sample is worked out once.
        columns.clear();
        // Columns off the image are kept too, so x - lo.x stays a valid index; blend() drops
        // pixels outside the target.
        for (int x = lo.x; x < hi.x; ++x)
            columns.push_back(
                tapAt(static_cast<float>(x) + 0.5f, g.min.x, size.x, g.uvMin.x, g.uvMax.x, atlas.width));
        for (int y = lo.y; y < hi.y; ++y) {
            const Tap row =
                tapAt(static_cast<float>(y) + 0.5f, g.min.y, size.y, g.uvMin.y, g.uvMax.y, atlas.height);
            if (!row.inside) continue;
            const std::uint8_t* top = alpha + static_cast<std::size_t>(row.a * atlas.width) * stride;
            const std::uint8_t* bottom = alpha + static_cast<std::size_t>(row.b * atlas.width) * stride;
            for (int x = lo.x; x < hi.x; ++x) {
                const Tap& c = columns[static_cast<std::size_t>(x - lo.x)];
                if (!c.inside) continue;
                auto at = [&](const std::uint8_t* r, int xi) {
                    return r[static_cast<std::size_t>(xi) * stride] / 255.0f;
                };
                const float t = at(top, c.a) * (1 - c.f) + at(top, c.b) * c.f;
                const float b = at(bottom, c.a) * (1 - c.f) + at(bottom, c.b) * c.f;
                const float d = t * (1 - row.f) + b * row.f;
                if (d <= clear) continue;  // no fill and no outline: nothing to blend
                const float fill = smooth(edge - w, edge + w, d);
                // The outline goes in first and gives way where the fill covers: with fill 0.25
                // and outer 1 it is blended at 0.75 of its alpha, then the fill over it.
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
