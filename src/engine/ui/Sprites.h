#pragma once

#include "engine/render/Bitmap.h"

namespace engine::ui::sprites {

// Procedural UI pictures, white with anti-aliased edges, to be tinted by an image's colour.
// Each call makes a new picture, painted when first needed (render::PaintLater); keep the
// pointer and share it.

// A filled disc `size` pixels across.
render::BitmapPtr Disc(int size);
// A ring `size` pixels across whose band is `thickness` pixels wide.
render::BitmapPtr Ring(int size, int thickness);
// A rounded box with corner `radius`; use as a sliced image with border = radius.
render::BitmapPtr RoundedBox(int width, int height, int radius);
// A rounded box with a darker lower edge and a light top, for buttons.
render::BitmapPtr ButtonFace(int width, int height, int radius);

}  // namespace engine::ui::sprites
