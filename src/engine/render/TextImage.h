#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList2D.h"

namespace engine::render {

// Draws text into an image on the CPU, with the UI font, as the renderer would draw it on screen
// (colour, outline, alignment and wrapping from `text`, rectangle in the image's pixels). For text
// that becomes part of a texture: signs, boards, scoreboards. False when no font is available.
bool DrawTextInto(Bitmap& target, const DrawList2D::Text& text);

// Fills a rectangle (clipped to the image) with a colour, blended over what is there.
void FillRect(Bitmap& target, const glm::ivec2& min, const glm::ivec2& max, const glm::vec4& color);

}  // namespace engine::render
