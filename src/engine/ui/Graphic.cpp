/*
 * Turns a rectangle in a frame's local units into a pixel quad. The draw list takes an upright box
 * and an angle, so only the centre goes through the frame's transform, while the half size is just
 * scaled.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

namespace engine::ui {

bool Graphic::AddQuad(const LayoutFrame& frame, const glm::vec2& localMin, const glm::vec2& localMax,
                      const glm::vec4& uv, const glm::vec4& color, const render::BitmapPtr& image,
                      render::DrawList2D& out) {
    // The absolute value lets the two corners come in either order.
    const glm::vec2 half = glm::abs(localMax - localMin) * 0.5f * frame.PixelScale();
    if (half.x <= 1e-4f || half.y <= 1e-4f) return false;
    const glm::vec2 centre = frame.ToPixels((localMin + localMax) * 0.5f);
    render::DrawList2D::Quad q;
    q.min = centre - half;
    q.max = centre + half;
    q.color = color;
    q.image = image;
    q.uv = uv;
    // The draw list turns clockwise on screen for positive angles (y runs down).
    q.rotationDeg = -frame.ScreenAngle();
    if (std::abs(q.rotationDeg) < 1e-3f) q.rotationDeg = 0.0f;
    out.AddQuad(q);
    return true;
}

}  // namespace engine::ui
