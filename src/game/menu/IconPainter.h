#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace game::menu {

// Paints anti-aliased flat shapes into a picture, back to front, for the menu's icons (coins,
// hands, tab icons). Coordinates are pixels from the top-left; colours RGBA 0..1.
class IconPainter {
public:
    IconPainter(int width, int height);

    void Circle(const glm::vec2& centre, float radius, const glm::vec4& color);
    void Ring(const glm::vec2& centre, float radius, float thickness, const glm::vec4& color);
    // A line with round ends, `radius` thick either side.
    void Capsule(const glm::vec2& a, const glm::vec2& b, float radius, const glm::vec4& color);
    void RoundedBox(const glm::vec2& min, const glm::vec2& max, float radius, const glm::vec4& color);
    // A convex or concave polygon (even-odd fill), edges anti-aliased.
    void Polygon(const std::vector<glm::vec2>& points, const glm::vec4& color);
    // A five-pointed star.
    void Star(const glm::vec2& centre, float outer, float inner, const glm::vec4& color);

    // The picture so far; the painter can go on painting into a fresh copy afterwards.
    engine::render::BitmapPtr Build(const char* name) const;
    // A picture that `draw` paints with a painter of that size when it is first needed.
    static engine::render::BitmapPtr Later(int width, int height, const char* name,
                                           std::function<void(IconPainter&)> draw);

private:
    void writeInto(engine::render::Bitmap& img) const;
    template <class Dist>
    void fill(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color, Dist dist);

    int _w;
    int _h;
    std::vector<glm::vec4> _px;  // premultiplied
};

}  // namespace game::menu
