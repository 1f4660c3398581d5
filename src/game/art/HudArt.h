#pragma once

#include "engine/render/Image.h"

// Icons and decorations of the match HUD and end panel, drawn in code. White or full colour as
// noted; each call makes a fresh picture (callers keep and share it).
namespace game::art::hud {

// A gold coin with a rim and an embossed star, full colour.
engine::render::ImagePtr Coin(int size);
// A circular arrow (refresh), white, to be tinted.
engine::render::ImagePtr RefreshArrow(int size);
// Rays of light round a soft centre, white with fading alpha, to be tinted (behind a win).
engine::render::ImagePtr Sunburst(int size, int rays);
// A pointing hand seen from above, full colour with an outline (the tutorial's drag).
engine::render::ImagePtr Hand(int size);
// A fat arrow pointing right, white, to be tinted.
engine::render::ImagePtr Arrow(int width, int height);
// A five-pointed star, white, to be tinted.
engine::render::ImagePtr Star(int size);

}  // namespace game::art::hud
