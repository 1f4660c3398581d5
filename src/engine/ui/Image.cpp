/*
 * Draws a picture into its element's laid-out rectangle, as one quad or as nine pieces whose
 * borders keep their thickness while the middle stretches. The aspect fit comes first, so slicing
 * works on the already narrowed box.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::Draw(const RectTransform& rect, render::DrawList2D& out) const {
    const glm::vec4 c = DrawColor();
    const LayoutFrame& f = rect.LaidOutFrame();
    if (c.a <= 0.0f || !f.valid) return;
    glm::vec2 lo = f.rectMin;
    glm::vec2 hi = f.rectMin + f.rectSize;

    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        const glm::vec2 size = hi - lo;
        glm::vec2 fit = size;
        // A 200 x 100 sprite (aspect 2) in a 300 x 100 box: 3 is more than 2, so the width shrinks
        // to 200 and the height stays.
        if (size.x / std::max(size.y, 1e-6f) > aspect) {
            fit.x = size.y * aspect;
        } else {
            fit.y = size.x / aspect;
        }
        const glm::vec2 centre = (lo + hi) * 0.5f;
        lo = centre - fit * 0.5f;
        hi = centre + fit * 0.5f;
    }

    const bool sliced = type == ImageType::Sliced && sprite && sprite->width > 0 && sprite->height > 0 &&
                        (border.x + border.y + border.z + border.w) > 0.0f;
    if (!sliced) {
        AddQuad(f, lo, hi, glm::vec4(0, 0, 1, 1), c, sprite, out);
        return;
    }

    // Nine pieces. Corners keep their size unless the box is too small for them.
    const glm::vec2 size = hi - lo;
    float l = border.x * borderScale, b = border.y * borderScale;
    float r = border.z * borderScale, t = border.w * borderScale;
    if (l + r > size.x && l + r > 0.0f) {
        // Both sides shrink by one factor, so they meet without overlapping: borders of 30 and 10
        // in a width of 20 become 15 and 5.
        const float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > size.y && b + t > 0.0f) {
        const float k = size.y / (b + t);
        b *= k;
        t *= k;
    }
    const float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    const float xs[4] = {lo.x, lo.x + l, hi.x - r, hi.x};
    // Texture cuts use the border without borderScale, which changes the size on screen but not
    // the part of the picture shown.
    const float us[4] = {0.0f, border.x / w, 1.0f - border.z / w, 1.0f};
    // Picture rows run top to bottom, so v falls as local y rises.
    const float ys[4] = {lo.y, lo.y + b, hi.y - t, hi.y};
    const float vs[4] = {1.0f, 1.0f - border.y / h, border.w / h, 0.0f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Squeezed borders leave a middle of no width or height, and a zero border leaves an
            // empty edge strip; neither needs a quad.
            if (xs[i + 1] - xs[i] <= 1e-4f || ys[j + 1] - ys[j] <= 1e-4f) continue;
            AddQuad(f, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, glm::vec4(us[i], vs[j + 1], us[i + 1], vs[j]),
                    c, sprite, out);
        }
    }
}

}  // namespace engine::ui
