/*
 * Paints shield banners sample by sample from a table of designs. MakeBanner picks a design and
 * gives PaintLater a painter; for each sample the painter asks inShield which layer it is in,
 * patternSecond which field colour applies and emblemAt whether the emblem covers it, with later
 * layers overwriting earlier ones. Samples are averaged per pixel, and the share inside the shield
 * becomes the alpha. In all these shapes y and v grow downwards, so negative y is up.
 */
#include "game/art/Banners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace game::art {

namespace {

// Each value needs its case in patternSecond; one without it would paint a plain field.
enum class Pattern { Plain, Stripes, Halves, Hoops, Chevron, Sash, Cross, Quarters };
// Each value needs its case in emblemAt; one without it would leave the roundel empty.
enum class Emblem { Star, Ball, Crown, Bolt, Heart, Diamond, Moon, ThreeStars, Flame, Ring, Arrow };

struct Design {
    // `main` fills the field and, dimmed, the roundel; `second` paints the pattern and emblem
    // details; `trim` paints the rim, the roundel's edge and the emblem. The ball uses its own
    // white and black instead.
    glm::vec3 main, second, trim;
    Pattern pattern;
    Emblem emblem;
};

// Eleven designs, no two alike in colours, pattern or emblem.
const std::array<Design, kBannerCount> kDesigns = {{
    {{0.13f, 0.42f, 0.93f}, {0.95f, 0.97f, 1.00f}, {1.00f, 0.82f, 0.20f}, Pattern::Halves, Emblem::Star},
    {{0.90f, 0.18f, 0.20f}, {1.00f, 1.00f, 1.00f}, {0.15f, 0.15f, 0.18f}, Pattern::Stripes, Emblem::Ball},
    {{0.10f, 0.60f, 0.35f}, {0.98f, 0.85f, 0.20f}, {0.98f, 0.98f, 0.98f}, Pattern::Hoops, Emblem::Crown},
    {{0.98f, 0.78f, 0.10f}, {0.12f, 0.12f, 0.15f}, {0.12f, 0.12f, 0.15f}, Pattern::Chevron, Emblem::Bolt},
    {{0.55f, 0.22f, 0.80f}, {0.98f, 0.98f, 0.98f}, {0.98f, 0.80f, 0.20f}, Pattern::Sash, Emblem::Heart},
    {{0.08f, 0.20f, 0.45f}, {0.35f, 0.75f, 0.98f}, {0.98f, 0.98f, 0.98f}, Pattern::Cross, Emblem::Diamond},
    {{0.98f, 0.50f, 0.12f}, {0.15f, 0.15f, 0.20f}, {0.98f, 0.98f, 0.98f}, Pattern::Quarters, Emblem::Moon},
    {{0.75f, 0.10f, 0.25f}, {0.98f, 0.80f, 0.25f}, {0.98f, 0.80f, 0.25f}, Pattern::Plain, Emblem::ThreeStars},
    {{0.15f, 0.15f, 0.18f}, {0.90f, 0.20f, 0.15f}, {0.98f, 0.55f, 0.15f}, Pattern::Stripes, Emblem::Flame},
    {{0.20f, 0.70f, 0.78f}, {0.05f, 0.35f, 0.45f}, {0.98f, 0.98f, 0.98f}, Pattern::Halves, Emblem::Ring},
    {{0.60f, 0.78f, 0.20f}, {0.18f, 0.40f, 0.15f}, {0.98f, 0.98f, 0.98f}, Pattern::Chevron, Emblem::Arrow},
}};

// Shield in coordinates u in [-1, 1] (left to right), v in [0, 1] (top to bottom).
bool inShield(float u, float v, float inset) {
    // A larger inset gives a smaller shield inside the first, which is how the rim layers are
    // made. The tip rises 1.3 times as fast as the sides move in: inset 0.06 gives half width 0.80
    // and v from 0.12 to 0.892.
    const float w = 0.86f - inset;
    const float top = 0.06f + inset;
    if (v < top || v > 0.97f - inset * 1.3f) return false;
    const float split = 0.52f;
    if (v < split) {
        // Rounded top corners.
        const float r = 0.12f;
        // How far the point lies beyond the arc's centre, sideways and upwards; only where both
        // are positive does the arc decide. As u spans 2 across the image and v spans 1 down it,
        // the corner is about 8 pixels wide and 15 high.
        const float cu = std::abs(u) - (w - r), cv = (top + r) - v;
        if (cu > 0 && cv > 0) return cu * cu + cv * cv < r * r;
        return std::abs(u) < w;
    }
    // Runs from 0 at the split to 1 at the tip. The half width starts at the full w, so the sides
    // join without a step, and shrinks to nothing: at t = 0.5 with no inset it is 0.86 *
    // 0.75^0.75, about 0.69.
    const float t = (v - split) / (0.97f - inset * 1.3f - split);
    return std::abs(u) < w * std::pow(std::max(0.0f, 1.0f - t * t), 0.75f);
}

// Even-odd test: counts the edges crossed by a ray going right from p, and an odd count means
// inside. The first edge joins the last point to the first, so the outline need not repeat its
// start.
bool inPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // The two strict comparisons must differ, so level edges are skipped and b.y - a.y is
        // never zero here. A corner shared by two edges that continue in the same direction counts
        // once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::vector<glm::vec2> star(glm::vec2 c, float r) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, with tips on even i and notches on
        // odd i. A star of radius 0.3 has its notches at 0.126.
        const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float rr = i % 2 == 0 ? r : r * 0.42f;
        p.emplace_back(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
    }
    return p;
}

// Emblem coverage at p (centred coordinates, about -0.3..0.3): 0 none, 1 emblem, 2 its detail.
int emblemAt(Emblem e, glm::vec2 p) {
    const float d = glm::length(p);
    switch (e) {
        case Emblem::Star:
            return inPolygon(star({0, 0.02f}, 0.3f), p) ? 1 : 0;
        case Emblem::Ball: {
            if (d > 0.27f) return 0;
            // Black patches: one in the middle, five round the edge.
            if (inPolygon(star({0, 0}, 0.12f), p) || d < 0.07f) return 2;
            for (int i = 0; i < 5; ++i) {
                const float a = -glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
                // The patches reach out to 0.32 but the disc test above cuts them at 0.27, so they
                // look wrapped round the edge.
                if (glm::length(p - glm::vec2(std::cos(a), std::sin(a)) * 0.25f) < 0.07f) return 2;
            }
            return 1;
        }
        case Emblem::Crown: {
            const std::vector<glm::vec2> crown = {{-0.3f, 0.18f}, {-0.3f, -0.14f}, {-0.15f, 0.02f},
                                                  {0.0f, -0.22f}, {0.15f, 0.02f},  {0.3f, -0.14f},
                                                  {0.3f, 0.18f}};
            // The strip along the base, below y = 0.1, is the detail.
            if (inPolygon(crown, p)) return p.y > 0.1f ? 2 : 1;
            return 0;
        }
        case Emblem::Bolt: {
            const std::vector<glm::vec2> bolt = {{0.08f, -0.32f}, {-0.2f, 0.04f}, {-0.02f, 0.04f},
                                                 {-0.1f, 0.32f},  {0.2f, -0.06f}, {0.03f, -0.06f},
                                                 {0.14f, -0.32f}};
            return inPolygon(bolt, p) ? 1 : 0;
        }
        case Emblem::Heart: {
            // Scaled to the heart's size and flipped so that y points up for the formula. On the
            // centre line the heart runs from p.y of about -0.18 at the notch to 0.27 at the tip.
            const glm::vec2 q(p.x / 0.3f, -p.y / 0.3f + 0.15f);
            const float h = q.x * q.x + std::pow(q.y - std::sqrt(std::abs(q.x)) * 0.8f, 2.0f);
            return h < 0.55f ? 1 : 0;
        }
        case Emblem::Diamond: {
            // Reaches 1 on the edge, 0.22 out sideways or 0.32 up and down; the same shape at 0.45
            // of the size is the detail.
            const float m = std::abs(p.x) / 0.22f + std::abs(p.y) / 0.32f;
            return m < 1.0f ? (m < 0.45f ? 2 : 1) : 0;
        }
        case Emblem::Moon:
            // A disc with a smaller one, shifted right and up, cut out of it.
            return (d < 0.28f && glm::length(p - glm::vec2(0.12f, -0.06f)) > 0.22f) ? 1 : 0;
        case Emblem::ThreeStars:
            for (float x : {-0.2f, 0.0f, 0.2f}) {
                if (inPolygon(star({x, x == 0.0f ? -0.06f : 0.05f}, 0.12f), p)) return 1;
            }
            return 0;
        case Emblem::Flame: {
            // A teardrop: round at the bottom, a tip at the top, with a hot core.
            auto drop = [&](float k) {
                // Dividing by k shrinks the shape about the origin, so k = 0.5 is the same drop at
                // half size.
                const glm::vec2 q = p / k;
                if (glm::length(q - glm::vec2(0, 0.1f)) < 0.18f) return true;
                // The taper widens from 0 at y = -0.32 to 0.18 at y = 0.1, the circle's radius at
                // its centre, so the two parts meet flush.
                return q.y < 0.1f && q.y > -0.32f && std::abs(q.x) < 0.18f * (q.y + 0.32f) / 0.42f;
            };
            return drop(1.0f) ? (drop(0.5f) ? 2 : 1) : 0;
        }
        case Emblem::Ring:
            return (d < 0.28f && d > 0.17f) ? 1 : (d < 0.09f ? 2 : 0);
        case Emblem::Arrow: {
            const std::vector<glm::vec2> arrow = {{0.0f, -0.32f},  {0.26f, -0.02f}, {0.1f, -0.02f},
                                                  {0.1f, 0.3f},    {-0.1f, 0.3f},   {-0.1f, -0.02f},
                                                  {-0.26f, -0.02f}};
            return inPolygon(arrow, p) ? 1 : 0;
        }
    }
    return 0;
}

bool patternSecond(Pattern pattern, float u, float v) {
    switch (pattern) {
        case Pattern::Plain:
            return false;
        case Pattern::Stripes:
            // Seven stripes over the full width: u = 0 gives 3.5, stripe 3, in the second colour,
            // while the outermost two, 0 and 6, are in the main one.
            return static_cast<int>(std::floor((u + 1.0f) * 3.5f)) % 2 == 1;
        case Pattern::Halves:
            return u > 0.0f;
        case Pattern::Hoops:
            return static_cast<int>(std::floor(v * 7.0f)) % 2 == 1;
        case Pattern::Chevron:
            // The band is higher at the middle than at the sides, so the chevron points up.
            return std::abs(v - 0.35f - std::abs(u) * 0.45f) < 0.1f;
        case Pattern::Sash:
            return std::abs((v - 0.5f) - u * 0.45f) < 0.12f;
        case Pattern::Cross:
            // Both bars come out equally thick, since 0.16 in u covers as many pixels as 0.08 in
            // v.
            return std::abs(u) < 0.16f || std::abs(v - 0.45f) < 0.08f;
        case Pattern::Quarters:
            // True in the top right and bottom left quarters.
            return (u > 0.0f) != (v > 0.48f);
    }
    return false;
}

}  // namespace

engine::render::BitmapPtr MakeBanner(int index) {
    const int n = kBannerCount;
    // The second modulo brings negative indexes into range: -1 gives -1, then 10, the last design;
    // 12 gives 1. The name below keeps the index as passed.
    const Design& d = kDesigns[static_cast<std::size_t>(((index % n) + n) % n)];
    return engine::render::PaintLater(
        kBannerSize, kBannerSize, 4, "TeamLogos/Logo_" + std::to_string(index),
        [d](engine::render::Bitmap& img) {
            const int ss = 3;  // supersampling per axis
            for (int y = 0; y < kBannerSize; ++y) {
                for (int x = 0; x < kBannerSize; ++x) {
                    glm::vec4 acc(0.0f);
                    for (int sy = 0; sy < ss; ++sy) {
                        for (int sx = 0; sx < ss; ++sx) {
                            const float fu =
                                (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / ss) / kBannerSize;
                            const float fv =
                                (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / ss) / kBannerSize;
                            const float u = fu * 2.0f - 1.0f, v = fv;
                            if (!inShield(u, v, 0.0f)) continue;
                            glm::vec3 c = d.trim * 0.85f;  // outer rim
                            // Insets from 0 to 0.06 stay trim, from 0.06 to 0.09 form a white
                            // line, and the field lies inside that.
                            if (inShield(u, v, 0.06f)) c = glm::vec3(1.0f);
                            if (inShield(u, v, 0.09f)) {
                                c = patternSecond(d.pattern, u, v) ? d.second : d.main;
                                // Emblem on a roundel so it reads on any pattern.
                                const glm::vec2 p(u * 0.5f, v - 0.45f);
                                const float r = glm::length(p);
                                const float roundel = 0.27f;
                                if (r < roundel + 0.025f)
                                    c = r > roundel ? d.trim : d.main * 0.55f + glm::vec3(0.45f) * 0.25f;
                                // Stretches the roundel's radius to 0.33 in emblem coordinates, so
                                // every emblem fits: a star of radius 0.3 is drawn at about 0.245.
                                const int e = r < roundel ? emblemAt(d.emblem, p * (0.33f / roundel)) : 0;
                                if (e == 1) c = d.emblem == Emblem::Ball ? glm::vec3(0.97f) : d.trim;
                                if (e == 2) c = d.emblem == Emblem::Ball ? glm::vec3(0.1f) : d.second;
                                // Soft top light.
                                c *= 1.08f - 0.16f * v;
                            }
                            // Clamped per sample because the top light can push a colour above 1.
                            // Samples outside the shield add neither colour nor alpha.
                            acc += glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
                        }
                    }
                    // Divides by all nine samples, covered or not: three covered give an alpha of
                    // 1/3, stored as 85.
                    acc /= static_cast<float>(ss * ss);
                    const std::size_t i = static_cast<std::size_t>((y * kBannerSize + x) * 4);
                    // Colour un-premultiplied so the edge pixels keep their hue.
                    const glm::vec3 rgb = acc.a > 0.0f ? glm::vec3(acc) / acc.a : glm::vec3(0.0f);
                    // The cast truncates, so adding 0.5 rounds to the nearest value.
                    img.rgba[i] = static_cast<std::uint8_t>(rgb.r * 255.0f + 0.5f);
                    img.rgba[i + 1] = static_cast<std::uint8_t>(rgb.g * 255.0f + 0.5f);
                    img.rgba[i + 2] = static_cast<std::uint8_t>(rgb.b * 255.0f + 0.5f);
                    img.rgba[i + 3] = static_cast<std::uint8_t>(acc.a * 255.0f + 0.5f);
                }
            }
        });
}

}  // namespace game::art
