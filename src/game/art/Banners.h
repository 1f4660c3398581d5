#pragma once

#include "engine/render/Bitmap.h"

// Team banners ("TeamLogos/Logo_{0}"): shields drawn in code, one distinct design per banner index
// 0..10 (0 is the player's team, in its blue). Indexes outside repeat the designs.
namespace game::art {

inline constexpr int kBannerCount = 11;
inline constexpr int kBannerSize = 128;  // pixels, square; the shield leaves the corners clear

// A fresh image each call (callers may keep and share it).
engine::render::BitmapPtr MakeBanner(int index);

}  // namespace game::art
