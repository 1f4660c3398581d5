/*
 * Draws the HUD's icons pixel by pixel from distance formulas. Each public function returns at
 * once with a picture whose paint function runs later, so that function captures its arguments by
 * value. When it runs, shapes are laid back to front: paint asks a signed distance for each pixel,
 * coverage turns it into a soft edge, and blend lays the colour over what is there. Sunburst works
 * out its alpha itself and calls blend directly. Coordinates are pixels with y running down, so
 * negative y offsets and angles point up.
 */
#include "game/art/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

namespace game::art::hud {

namespace {

using engine::render::Bitmap;
using engine::render::BitmapPtr;
using glm::vec2;
using glm::vec4;

constexpr float kPi = 3.14159265358979f;

// Painted when first drawn (see engine::render::PaintLater).
BitmapPtr later(int w, int h, const char* name, std::function<void(Bitmap&)> paint) {
    // Four channels, which blend relies on when it steps four bytes per pixel.
    return engine::render::PaintLater(w, h, 4, name, std::move(paint));
}

// Blends `c` (straight alpha) over the pixel.
void blend(Bitmap& img, int x, int y, const vec4& c) {
    if (c.a <= 0.0f) return;
    // There is no bounds check: x and y must lie inside the picture, as the loops in paint and
    // Sunburst ensure.
    auto* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                         static_cast<std::size_t>(x)) *
                        4];
    const vec4 dst(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    // Alpha is stored straight, so the mixed colour is divided by the new alpha. Half-opaque white
    // over an empty pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, still pure white; without the
    // division soft edges would turn dark.
    const float a = c.a + dst.a * (1.0f - c.a);
    vec4 out(0.0f);
    if (a > 0.0f) {
        out = vec4((glm::vec3(c) * c.a + glm::vec3(dst) * dst.a * (1.0f - c.a)) / a, a);
    }
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(out[i], 0.0f, 1.0f) * 255.0f));
}

// A ramp one pixel wide: half a pixel inside gives 1, on the edge 0.5, half a pixel outside 0. It
// works only if distances are in pixels.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Paints a shape given by its signed distance (pixels, negative inside) in one colour.
void paint(Bitmap& img, const std::function<float(vec2)>& sdf, const vec4& color) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Distances are taken at the pixel's centre, hence the added half.
            const float cov = coverage(sdf(vec2(x + 0.5f, y + 0.5f)));
            if (cov > 0.0f) blend(img, x, y, vec4(glm::vec3(color), color.a * cov));
        }
    }
}

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, clamped to its ends, which makes the ends
    // round. The points a and b must differ, because the squared length is a divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Signed distance to a convex or concave polygon (even-odd rule for the sign).
float polygon(vec2 p, const std::vector<vec2>& v) {
    // d holds the squared distance to the nearest edge, so one square root at the end is enough.
    // The list must not be empty, and neighbouring points must differ.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // These tests tell whether the edge crosses the horizontal line through p on one given
        // side. One comparison includes equality and the other does not, so a corner at exactly
        // p's height isn't counted twice. An odd number of crossings leaves s negative: inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<vec2> starPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // With y down, -90 degrees is up, so the first point is the top tip: centre (50, 50) and
        // outer radius 40 give (50, 10).
        const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return pts;
}

}  // namespace

BitmapPtr Coin(int size) {
    return later(size, size, "hud/coin", [=](Bitmap& img) {
        const float s = static_cast<float>(size);
        const vec2 c(s * 0.5f);
        // One pixel is left free for the soft edge. At size 64, r is 31 and the lowered rim disc
        // ends at 32 + 1.92 + 29.72 = 63.64, still inside the picture.
        const float r = s * 0.5f - 1.0f;
        paint(
            img, [&](vec2 p) { return circle(p, c + vec2(0, s * 0.03f), r - s * 0.02f); },
            vec4(0.62f, 0.38f, 0.05f, 1.0f));  // the coin's edge, seen below it
        paint(
            img, [&](vec2 p) { return circle(p, c, r - s * 0.04f); }, vec4(0.96f, 0.70f, 0.12f, 1.0f));
        paint(
            img, [&](vec2 p) { return circle(p, c, r * 0.76f); }, vec4(1.00f, 0.84f, 0.25f, 1.0f));
        const auto star = starPoints(c, r * 0.50f, r * 0.22f);
        // The dark star goes first and slightly lower; the light one then covers all but its lower
        // edges, which makes the star look raised.
        paint(
            img,
            [&](vec2 p) { return polygon(p, starPoints(c + vec2(0, s * 0.025f), r * 0.50f, r * 0.22f)); },
            vec4(0.78f, 0.50f, 0.06f, 1.0f));
        paint(
            img, [&](vec2 p) { return polygon(p, star); }, vec4(1.0f, 0.96f, 0.70f, 1.0f));
        // A glint on the upper left.
        paint(
            img,
            [&](vec2 p) {
                return segment(p, c + vec2(-r * 0.55f, -r * 0.15f), c + vec2(-r * 0.3f, -r * 0.52f),
                               s * 0.035f);
            },
            vec4(1.0f, 1.0f, 1.0f, 0.7f));
    });
}

BitmapPtr RefreshArrow(int size) {
    return later(size, size, "hud/refresh", [=](Bitmap& img) {
        const float s = static_cast<float>(size);
        const vec2 c(s * 0.5f);
        const float r = s * 0.30f, w = s * 0.075f;
        const float gapStart = -kPi * 0.38f, gapEnd = -kPi * 0.10f;  // the opening at the upper right
        paint(
            img,
            [&](vec2 p) {
                const vec2 d = p - c;
                // atan2 returns -pi to pi, and the gap (about -68 to -18 degrees) lies within that
                // range, so a plain comparison finds it without wrapping.
                float a = std::atan2(d.y, d.x);
                const float ring = std::abs(glm::length(d) - r) - w;
                if (a > gapStart && a < gapEnd) {
                    // Distance to the nearer end of the arc.
                    const vec2 e1 = c + r * vec2(std::cos(gapStart), std::sin(gapStart));
                    const vec2 e2 = c + r * vec2(std::cos(gapEnd), std::sin(gapEnd));
                    // Inside the gap, the distance to the nearer arc end less the half width w
                    // gives the stroke round ends.
                    return std::min(glm::length(p - e1), glm::length(p - e2)) - w;
                }
                return ring;
            },
            vec4(1.0f));
        // The arrow head at the arc's end (gapStart), pointing along the turn.
        const vec2 tip = c + r * vec2(std::cos(gapStart), std::sin(gapStart));
        const vec2 along = vec2(-std::sin(gapStart), std::cos(gapStart)) * -1.0f;
        const vec2 out = glm::normalize(tip - c);
        const float h = s * 0.17f;
        const std::vector<vec2> head = {tip + along * h, tip + out * h * 0.95f - along * h * 0.25f,
                                        tip - out * h * 0.95f - along * h * 0.25f};
        paint(
            img, [&](vec2 p) { return polygon(p, head); }, vec4(1.0f));
    });
}

BitmapPtr Sunburst(int size, int rays) {
    return later(size, size, "hud/sunburst", [=](Bitmap& img) {
        const float c = size * 0.5f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c;
                const float d = std::hypot(dx, dy) / c;
                // Corners beyond the circle stay transparent.
                if (d >= 1.0f) continue;
                // The angle can be negative, down to -rays / 2 once counted in wedges. Adding 100
                // keeps fmod's input from going below zero for up to 200 rays, and being whole it
                // doesn't move the wedges.
                const float a = std::atan2(dy, dx);
                // Wedges with soft sides; the pixel width of an edge shrinks toward the centre.
                const float phase = std::fmod(a / (2.0f * kPi) * static_cast<float>(rays) + 100.0f, 1.0f);
                const float edge = std::abs(phase - 0.5f) * 2.0f;  // 0 in a ray's middle, 1 between rays
                // About 1.5 pixels divided by the wedge's arc length at this radius. For size 256,
                // 12 rays and d 0.5 the wedge is 33.5 pixels long, so soft is about 0.045. Towards
                // the centre it grows and the rays melt together; at d = 0 it is infinite and ray
                // becomes 0.5.
                const float soft = std::max(0.02f, 1.5f / (d * c * 2.0f * kPi / static_cast<float>(rays)));
                const float ray = std::clamp((0.55f - edge) / soft + 0.5f, 0.0f, 1.0f);
                const float fade = (1.0f - d) * (1.0f - d);
                // The glow ends at d of about 0.45; farther out only the rays remain, fading with
                // the square of the distance left to the rim.
                const float glow = std::clamp(1.0f - d * 2.2f, 0.0f, 1.0f);
                const float alpha = std::clamp(ray * fade * 0.9f + glow * 0.6f, 0.0f, 1.0f);
                blend(img, x, y, vec4(1.0f, 1.0f, 1.0f, alpha));
            }
        }
    });
}

BitmapPtr Hand(int size) {
    return later(size, size, "hud/hand", [=](Bitmap& img) {
        const float s = static_cast<float>(size);
        // Index finger up, fist below: capsules and a rounded palm, outlined.
        auto shape = [&](vec2 p, float grow) {
            // Taking the least of the distances joins fingers, thumb and palm into one shape
            // without inner seams.
            float d = segment(p, vec2(s * 0.42f, s * 0.14f), vec2(s * 0.42f, s * 0.52f), s * 0.085f + grow);
            d = std::min(
                d, segment(p, vec2(s * 0.56f, s * 0.50f), vec2(s * 0.57f, s * 0.60f), s * 0.075f + grow));
            d = std::min(
                d, segment(p, vec2(s * 0.68f, s * 0.54f), vec2(s * 0.69f, s * 0.63f), s * 0.07f + grow));
            d = std::min(
                d, segment(p, vec2(s * 0.78f, s * 0.60f), vec2(s * 0.78f, s * 0.67f), s * 0.06f + grow));
            d = std::min(
                d, segment(p, vec2(s * 0.30f, s * 0.62f), vec2(s * 0.24f, s * 0.52f), s * 0.07f + grow));
            // Distance to a rounded box: the length counts outside the inner box, the min term
            // inside it. With grow at 0, the 0.08 rounding makes the palm 0.28 by 0.22 of the size
            // in half extents.
            const vec2 q = glm::abs(p - vec2(s * 0.56f, s * 0.74f)) - vec2(s * 0.20f, s * 0.14f);
            const float palm =
                glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - s * 0.08f + grow;
            return std::min(d, palm);
        };
        paint(
            img, [&](vec2 p) { return shape(p, s * 0.03f); }, vec4(0.20f, 0.16f, 0.14f, 1.0f));
        paint(
            img, [&](vec2 p) { return shape(p, 0.0f); }, vec4(1.0f, 0.86f, 0.72f, 1.0f));
        // The fingernail.
        paint(
            img,
            [&](vec2 p) {
                return segment(p, vec2(s * 0.42f, s * 0.13f), vec2(s * 0.42f, s * 0.19f), s * 0.04f);
            },
            vec4(1.0f, 0.95f, 0.92f, 1.0f));
    });
}

BitmapPtr Arrow(int width, int height) {
    return later(width, height, "hud/arrow", [=](Bitmap& img) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // The corners go round from the tail's upper left and mirror about half the height. The
        // outline is concave where shaft meets head, which polygon's crossing count handles.
        const std::vector<vec2> pts = {{w * 0.04f, h * 0.36f}, {w * 0.62f, h * 0.36f}, {w * 0.62f, h * 0.08f},
                                       {w * 0.97f, h * 0.50f}, {w * 0.62f, h * 0.92f}, {w * 0.62f, h * 0.64f},
                                       {w * 0.04f, h * 0.64f}};
        paint(
            img, [&](vec2 p) { return polygon(p, pts); }, vec4(1.0f));
    });
}

BitmapPtr Star(int size) {
    return later(size, size, "hud/star", [=](Bitmap& img) {
        const float s = static_cast<float>(size);
        // A star reaches its full radius upwards but only about 0.81 of it downwards, so the
        // centre sits below the middle: it spans from 0.05 to about 0.92 of the size.
        const auto pts = starPoints(vec2(s * 0.5f, s * 0.53f), s * 0.48f, s * 0.21f);
        paint(
            img, [&](vec2 p) { return polygon(p, pts); }, vec4(1.0f));
    });
}

}  // namespace game::art::hud
