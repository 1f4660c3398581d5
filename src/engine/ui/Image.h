#pragma once

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType {
    Simple,  // the picture stretched over the rectangle
    Sliced,  // nine pieces: corners keep their size, edges and middle stretch
};

// A picture tinted by `color`; no picture draws a flat colour. Fully transparent images are not
// drawn but still take presses (an invisible touch area).
class Image : public Graphic {
public:
    render::BitmapPtr sprite;
    ImageType type = ImageType::Simple;
    glm::vec4 border{0.0f};    // Sliced: left, bottom, right, top in the picture's pixels
    float borderScale = 1.0f;  // canvas units per picture pixel of the border
    bool preserveAspect = false;

    void Draw(const RectTransform& rect, render::DrawList2D& out) const override;
};

}  // namespace engine::ui
