/*
 * Describes each icon as a stack of simple shapes on a fixed canvas, with y growing downwards.
 * Each function keeps its bitmap in a static local, so IconPainter::Later is called once per icon
 * and later calls return the same pointer. Shapes cover what was painted before them, so the order
 * of calls matters: a larger dark shape goes first, and the coloured one over it leaves a rim
 * showing.
 */
#include "game/menu/MenuIcons.h"

#include <vector>

#include "game/menu/IconPainter.h"

namespace game::menu::icons {

using ImagePtr = engine::render::BitmapPtr;
using glm::vec2;
using glm::vec4;

namespace {
constexpr vec4 kOutline{0.09f, 0.11f, 0.20f, 1.0f};
constexpr vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vec4 kGold{1.0f, 0.78f, 0.14f, 1.0f};
constexpr vec4 kGoldLight{1.0f, 0.92f, 0.50f, 1.0f};
constexpr vec4 kGoldDark{0.80f, 0.50f, 0.04f, 1.0f};

// Grows a polygon about its centre, for the outline painted under it.
std::vector<vec2> grown(const std::vector<vec2>& pts, float by) {
    // The centre is the plain average of the corners, not the centre of area, so adding points
    // along one side pulls it that way.
    vec2 c(0.0f);
    for (const vec2& p : pts) c += p;
    c /= static_cast<float>(pts.size());
    std::vector<vec2> out;
    for (const vec2& p : pts) {
        const vec2 d = p - c;
        const float len = glm::length(d);
        // Each corner moves outwards along the line from the centre, so the rim is narrower than
        // `by` along the sides: a square grown by 6 gains about 4.2 per side. A corner exactly on
        // the centre has no direction and stays put.
        out.push_back(len > 0.0f ? p + d / len * by : p);
    }
    return out;
}
}  // namespace

ImagePtr Stadium() {
    static const ImagePtr img = IconPainter::Later(160, 160, "menu/tab-stadium", [](IconPainter& p) {
        // Floodlight masts behind the stands.
        for (float x : {26.0f, 134.0f}) {
            p.Capsule({x, 30}, {x, 100}, 8.0f, kOutline);
            p.Capsule({x, 30}, {x, 100}, 4.0f, {0.85f, 0.87f, 0.92f, 1.0f});
            // The lamp box is 4 units larger on each side than the light one painted over it,
            // which gives an even rim.
            p.RoundedBox({x - 17, 14}, {x + 17, 38}, 6.0f, kOutline);
            p.RoundedBox({x - 13, 18}, {x + 13, 34}, 4.0f, {1.0f, 0.97f, 0.70f, 1.0f});
        }
        // The bowl: a wide stand, its roof and the pitch in front.
        const std::vector<vec2> bowl = {{14, 70}, {146, 70}, {152, 132}, {8, 132}};
        p.Polygon(grown(bowl, 6.0f), kOutline);
        p.Polygon(bowl, {0.20f, 0.45f, 0.88f, 1.0f});
        p.RoundedBox({10, 56}, {150, 76}, 8.0f, kOutline);
        p.RoundedBox({14, 60}, {146, 72}, 5.0f, kWhite);
        for (int row = 0; row < 3; ++row) {  // seat rows
            const float y = 84.0f + 14.0f * static_cast<float>(row);
            // Each row is 2 units longer at both ends than the one above, from 22..138 at y = 84
            // to 18..142 at y = 112, following the slanted sides of the bowl.
            p.Capsule({22 - 2.0f * row, y}, {138 + 2.0f * row, y}, 2.5f, {0.55f, 0.72f, 1.0f, 1.0f});
        }
        const std::vector<vec2> pitch = {{30, 118}, {130, 118}, {146, 150}, {14, 150}};
        // The pitch starts at y = 118, above the bowl's lower edge at 132, so it has to be painted
        // after the bowl to stand in front of it.
        p.Polygon(grown(pitch, 5.0f), kOutline);
        p.Polygon(pitch, {0.30f, 0.74f, 0.30f, 1.0f});
        p.Capsule({80, 120}, {80, 148}, 1.8f, kWhite);
    });
    return img;
}

ImagePtr Trophy() {
    static const ImagePtr img = IconPainter::Later(160, 160, "menu/tab-league", [](IconPainter& p) {
        // The same cup serves for outline and fill: g is how far every part grows, and at 0 the
        // polygon keeps its points as given.
        auto cup = [&](float g, const vec4& body, const vec4& handles) {
            // The ring's width grows by twice g, from 10 to 22, because the dark rim has to show
            // inside the handle's hole as well as around it.
            p.Ring({36, 56}, 24.0f + g, 10.0f + 2.0f * g, handles);  // handles
            p.Ring({124, 56}, 24.0f + g, 10.0f + 2.0f * g, handles);
            p.Polygon(grown({{34, 22}, {126, 22}, {114, 78}, {92, 100}, {68, 100}, {46, 78}}, g), body);
            p.RoundedBox({70 - g, 96 - g}, {90 + g, 122 + g}, 4.0f, body);        // stem
            p.RoundedBox({46 - g, 118 - g}, {114 + g, 148 + g}, 8.0f + g, body);  // base
        };
        // The whole outline goes down before any gold. Outlining part by part would leave dark
        // lines where the cup, stem and base overlap.
        cup(6.0f, kOutline, kOutline);
        cup(0.0f, kGold, kGold);
        p.Polygon({{44, 28}, {60, 28}, {64, 80}, {54, 76}}, kGoldLight);  // shine
        p.RoundedBox({56, 128}, {104, 138}, 4.0f, kGoldDark);             // plate
        // A slightly larger dark star, set a little right and down, leaves an edge around the pale
        // one painted next.
        p.Star({86, 52}, 20.0f, 9.0f, kGoldDark);
        p.Star({85, 50}, 18.0f, 8.0f, {1.0f, 0.97f, 0.80f, 1.0f});
    });
    return img;
}

ImagePtr Shirt() {
    static const ImagePtr img = IconPainter::Later(160, 160, "menu/tab-team", [](IconPainter& p) {
        // The corners run around the shirt from the left of the collar and mirror each other about
        // x = 80, so a change on one side needs its partner moved too: 14 pairs with 146, 46 with
        // 114.
        const std::vector<vec2> shirt = {{58, 18},   {80, 30},  {102, 18}, {146, 40}, {130, 74}, {114, 66},
                                         {114, 146}, {46, 146}, {46, 66},  {30, 74},  {14, 40}};
        p.Polygon(grown(shirt, 7.0f), kOutline);
        p.Polygon(shirt, {0.16f, 0.46f, 0.96f, 1.0f});
        p.Polygon({{22, 44}, {30, 40}, {42, 66}, {34, 70}}, kWhite);  // sleeve bands
        // The mirror image of the left band: each x here is 160 minus the x there.
        p.Polygon({{138, 44}, {130, 40}, {118, 66}, {126, 70}}, kWhite);
        p.Capsule({62, 22}, {80, 34}, 4.0f, kWhite);  // collar
        p.Capsule({98, 22}, {80, 34}, 4.0f, kWhite);
        // The number 1 on the chest.
        p.Capsule({84, 70}, {84, 118}, 7.0f, kWhite);
        p.Capsule({84, 70}, {72, 80}, 6.0f, kWhite);
    });
    return img;
}

ImagePtr Ticket() {
    static const ImagePtr img = IconPainter::Later(200, 130, "menu/ticket", [](IconPainter& p) {
        p.RoundedBox({4, 10}, {196, 122}, 18.0f, kOutline);
        p.RoundedBox({10, 16}, {190, 116}, 14.0f, {1.0f, 0.55f, 0.18f, 1.0f});
        // Notches either side and the tear-off line.
        p.Circle({8, 66}, 16.0f, kOutline);
        p.Circle({192, 66}, 16.0f, kOutline);
        for (int i = 0; i < 5; ++i) {
            // Five dashes start at y = 26, 46, 66, 86 and 106, each 8 units long.
            const float y = 26.0f + 20.0f * static_cast<float>(i);
            p.Capsule({142, y}, {142, y + 8}, 3.0f, {1.0f, 0.90f, 0.70f, 1.0f});
        }
        p.RoundedBox({34, 40}, {120, 92}, 10.0f, {1.0f, 0.80f, 0.45f, 1.0f});
        // Centred on the pale panel: 77 is midway between 34 and 120, and 66 between 40 and 92.
        p.Star({77, 66}, 24.0f, 10.0f, kWhite);
    });
    return img;
}

ImagePtr Attention() {
    static const ImagePtr img = IconPainter::Later(96, 96, "menu/attention", [](IconPainter& p) {
        // The dark disc is larger and 2 units lower than the red one, so its rim is 2 units thick
        // at the top and 6 at the bottom, like a shadow.
        p.Circle({48, 50}, 44.0f, {0.45f, 0.04f, 0.06f, 1.0f});
        p.Circle({48, 48}, 40.0f, {0.95f, 0.20f, 0.20f, 1.0f});
        p.Ring({48, 48}, 40.0f, 5.0f, kWhite);
        p.Capsule({48, 24}, {48, 54}, 7.0f, kWhite);
        p.Circle({48, 70}, 7.5f, kWhite);
    });
    return img;
}

}  // namespace game::menu::icons
