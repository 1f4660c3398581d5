#pragma once

#include "engine/render/Bitmap.h"

// Pictures of the bottom bar and the League and Stadium screens, drawn in code in full colour with
// dark outlines, so they read on the bar's normal and selected tints alike. Drawn once and shared.
namespace game::menu::icons {

engine::render::BitmapPtr Stadium();    // a ground with stands, floodlights and a pitch
engine::render::BitmapPtr Trophy();     // a gold cup: the league
engine::render::BitmapPtr Shirt();      // a blue shirt: the team
engine::render::BitmapPtr Ticket();     // a match ticket with a star
engine::render::BitmapPtr Attention();  // the red "!" mark on a tab not yet opened

}  // namespace game::menu::icons
