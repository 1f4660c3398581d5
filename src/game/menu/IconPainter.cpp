/*
 * Each shape method hands fill a bounding box and a function giving the signed distance to its
 * edge in pixels, negative inside, and fill blends the color in by coverage. Shapes therefore land
 * in call order, later ones over earlier ones. The canvas stays in premultiplied floats until
 * writeInto turns it into straight 8-bit RGBA, so overlapping shapes gather no rounding from
 * bytes. Build converts what has been painted so far, while Later puts painting and conversion
 * into a callback with a painter of its own.
 */
#include "game/menu/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::menu {

namespace {
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float segmentDistance2(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t measures past the ends to the end points, which rounds a capsule's ends. When a
    // equals b, t stays 0 to avoid dividing by zero, and the capsule becomes a circle.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 v = p - (a + ab * t);
    return glm::dot(v, v);
}

float segmentDistance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    return std::sqrt(segmentDistance2(p, a, b));
}
}  // namespace

IconPainter::IconPainter(int width, int height)
    : _w(width),
      _h(height),
      _px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), glm::vec4(0.0f)) {}

template <class Dist>
void IconPainter::fill(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color, Dist dist) {
    // The box is widened because the soft edge reaches half a pixel outside the shape, then
    // clipped to the canvas. A shape wholly outside leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int x1 = std::min(_w - 1, static_cast<int>(std::ceil(max.x)) + 1);
    const int y1 = std::min(_h - 1, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float a =
                coverage(dist(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))) *
                color.a;
            if (a <= 0.0f) continue;
            glm::vec4& dst =
                _px[static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x)];
            // Source-over with premultiplied color: opaque white at half coverage over opaque
            // black gives 0.5 + 0 * 0.5 = 0.5 in color and 0.5 + 1 * 0.5 = 1 in alpha.
            const glm::vec4 src(glm::vec3(color) * a, a);
            dst = src + dst * (1.0f - a);
        }
    }
}

void IconPainter::Circle(const glm::vec2& c, float r, const glm::vec4& color) {
    fill(c - glm::vec2(r), c + glm::vec2(r), color,
         [&](const glm::vec2& p) { return glm::length(p - c) - r; });
}

void IconPainter::Ring(const glm::vec2& c, float r, float thickness, const glm::vec4& color) {
    // The radius is the outer edge, so the band grows inward: radius 10 and thickness 4 give mid 8
    // and paint from 6 to 10.
    const float mid = r - thickness * 0.5f;
    fill(c - glm::vec2(r), c + glm::vec2(r), color,
         [&](const glm::vec2& p) { return std::abs(glm::length(p - c) - mid) - thickness * 0.5f; });
}

void IconPainter::Capsule(const glm::vec2& a, const glm::vec2& b, float r, const glm::vec4& color) {
    fill(glm::min(a, b) - glm::vec2(r), glm::max(a, b) + glm::vec2(r), color,
         [&](const glm::vec2& p) { return segmentDistance(p, a, b) - r; });
}

void IconPainter::RoundedBox(const glm::vec2& min, const glm::vec2& max, float r, const glm::vec4& color) {
    const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    fill(min, max, color, [&](const glm::vec2& p) {
        // Measured from a box shrunk by r on each side. Outside that box the length term gives the
        // distance, which rounds the corners; inside it the min term gives the negative depth.
        // Subtracting r moves the edge back out.
        const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

void IconPainter::Polygon(const std::vector<glm::vec2>& pts, const glm::vec4& color) {
    if (pts.size() < 3) return;
    glm::vec2 lo = pts[0], hi = pts[0];
    for (const auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    fill(lo, hi, color, [&](const glm::vec2& p) {
        // The nearest edge by squared distance, one square root at the end (the same value).
        float d2 = std::numeric_limits<float>::infinity();
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included without
        // repeating the first point.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2 &a = pts[i], &b = pts[j];
            d2 = std::min(d2, segmentDistance2(p, a, b));
            // Comparing both ends with the same strict test counts a shared vertex once, and skips
            // horizontal edges, which would divide by zero.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
        }
        const float d = std::sqrt(d2);
        return inside ? -d : d;
    });
}

void IconPainter::Star(const glm::vec2& c, float outer, float inner, const glm::vec4& color) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts a quarter turn back, which points up since y grows downward, then steps 36
        // degrees between outer and inner points.
        const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + glm::vec2(std::cos(angle), std::sin(angle)) * r);
    }
    Polygon(pts, color);
}

void IconPainter::writeInto(engine::render::Bitmap& img) const {
    img.rgba.resize(_px.size() * 4);
    for (std::size_t i = 0; i < _px.size(); ++i) {
        const glm::vec4 p = _px[i];
        // Alpha is divided back out: (0.5, 0, 0, 0.5) is stored as 255, 0, 0, 128. Zero alpha
        // becomes transparent black instead of a division by zero.
        const glm::vec3 rgb = p.a > 0.0f ? glm::vec3(p) / p.a : glm::vec3(0.0f);
        const glm::vec4 out(rgb, p.a);
        for (int k = 0; k < 4; ++k)
            img.rgba[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
    }
}

engine::render::BitmapPtr IconPainter::Build(const char* name) const {
    auto img = std::make_shared<engine::render::Bitmap>();
    img->width = _w;
    img->height = _h;
    img->name = name;
    writeInto(*img);
    return img;
}

engine::render::BitmapPtr IconPainter::Later(int width, int height, const char* name,
                                             std::function<void(IconPainter&)> draw) {
    // The callback may run long after this returns, so whatever draw captures by reference has to
    // live until then.
    return engine::render::PaintLater(width, height, 4, name,
                                      [width, height, draw = std::move(draw)](engine::render::Bitmap& img) {
                                          IconPainter p(width, height);
                                          draw(p);
                                          p.writeInto(img);
                                      });
}

}  // namespace game::menu
