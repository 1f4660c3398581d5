#pragma once

#include "engine/render/Bitmap.h"

// Icons and decorations of the match HUD and end panel, drawn in code. White or full colour as
// noted; each call makes a fresh picture (callers keep and share it).
namespace game::art::hud {

// A gold coin with a rim and an embossed star, full colour.
engine::render::BitmapPtr Coin(int size);
// A circular arrow (refresh), white, to be tinted.
engine::render::BitmapPtr RefreshArrow(int size);
// Rays of light round a soft centre, white with fading alpha, to be tinted (behind a win).
engine::render::BitmapPtr Sunburst(int size, int rays);
// A pointing hand seen from above, full colour with an outline (the tutorial's drag).
engine::render::BitmapPtr Hand(int size);
// A fat arrow pointing right, white, to be tinted.
engine::render::BitmapPtr Arrow(int width, int height);
// A five-pointed star, white, to be tinted.
engine::render::BitmapPtr Star(int size);

}  // namespace game::art::hud
