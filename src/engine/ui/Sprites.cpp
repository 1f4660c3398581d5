/*
 * Paints white UI shapes by computing, for each pixel centre, the distance to the shape's edge and
 * turning it into alpha. The public functions only describe a picture and hand PaintLater a
 * painter; the pixel loops run when that painter is called. Sizes are captured by value because
 * this can be after the function has returned.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>

namespace engine::ui::sprites {

namespace {

// Writes four bytes at row `y`, column `x`, with no bounds check, so callers must stay inside the
// picture. Channels are clamped and rounded: 0.5 becomes 128.
void put(render::Bitmap& img, int x, int y, float r, float g, float b, float a) {
    auto* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                         static_cast<std::size_t>(x)) *
                        4];
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = byte(r);
    p[1] = byte(g);
    p[2] = byte(b);
    p[3] = byte(a);
}

// Signed distance to a rounded box centred in a w x h picture (negative inside).
float roundedBoxDistance(float px, float py, float w, float h, float radius) {
    // Symmetry folds the point into one quadrant, measured from the centre of the corner's circle.
    // Both values are positive only in the corner region. In a 96 x 96 box with radius 30 the
    // middle gives -18 for both, and so a distance of -48.
    const float qx = std::abs(px - w * 0.5f) - (w * 0.5f - radius);
    const float qy = std::abs(py - h * 0.5f) - (h * 0.5f - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A ramp one pixel wide across the edge: -0.5 gives 1, 0 gives 0.5, and 0.5 or more gives 0.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

render::BitmapPtr Disc(int size) {
    return render::PaintLater(size, size, 4, "ui/disc", [size](render::Bitmap& img) {
        const float c = size * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The radius stops one pixel short of the picture's edge, leaving room for the
                // soft rim to fade out.
                const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) - (c - 1.0f);
                put(img, x, y, 1, 1, 1, coverage(d));
            }
        }
    });
}

render::BitmapPtr Ring(int size, int thickness) {
    return render::PaintLater(size, size, 4, "ui/ring", [size, thickness](render::Bitmap& img) {
        const float c = size * 0.5f;
        const float outer = c - 1.0f, inner = outer - static_cast<float>(thickness);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
                // The second distance is reversed, so it is negative outside the hole; the minimum
                // keeps only the band between both circles. Ring(256, 18) has radii 127 and 109.
                const float a = std::min(coverage(r - outer), coverage(inner - r));
                put(img, x, y, 1, 1, 1, a);
            }
        }
    });
}

render::BitmapPtr RoundedBox(int width, int height, int radius) {
    return render::PaintLater(
        width, height, 4, "ui/rounded-box", [width, height, radius](render::Bitmap& img) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const float d =
                        roundedBoxDistance(x + 0.5f, y + 0.5f, static_cast<float>(width),
                                           static_cast<float>(height), static_cast<float>(radius));
                    // There is no margin here: the outermost pixel centres on the straight sides
                    // lie at -0.5 and stay opaque, so only the corners are softened.
                    put(img, x, y, 1, 1, 1, coverage(d));
                }
            }
        });
}

render::BitmapPtr ButtonFace(int width, int height, int radius) {
    return render::PaintLater(
        width, height, 4, "ui/button-face", [width, height, radius](render::Bitmap& img) {
            const float w = static_cast<float>(width), h = static_cast<float>(height),
                        r = static_cast<float>(radius);
            const float lip = std::max(2.0f, h * 0.09f);  // the darker lower edge gives the face depth
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const float outer = roundedBoxDistance(x + 0.5f, y + 0.5f, w, h, r);
                    // Sampling further down moves the face up inside the outline. At height 96 the
                    // lip is 8.64, so mid-width row 86 is all face, row 87 is a blend and the rows
                    // from 88 on are all lip.
                    const float face = roundedBoxDistance(x + 0.5f, y + 0.5f + lip, w, h, r);
                    const float a = coverage(outer);
                    const float onFace = coverage(face);
                    const float sheen = 1.0f - 0.12f * (static_cast<float>(y) / h);
                    // The lip has a flat 0.62 brightness, while the face fades from 1 in the first
                    // row towards 0.88 in the last.
                    const float shade = onFace * sheen + (1.0f - onFace) * 0.62f;
                    put(img, x, y, shade, shade, shade, a);
                }
            }
        });
}

}  // namespace engine::ui::sprites
