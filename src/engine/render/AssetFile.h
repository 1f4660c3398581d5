#pragma once

#include <filesystem>
#include <vector>

namespace engine::render {

// Reads a whole asset (a font, a baked picture) into memory through SDL's file layer, SDL_RWops,
// which on a phone reads the files packed into the app (a relative path names one of those).
// A desktop run without SDL (headless) reads the same bytes with the C library instead, so it never
// has to open SDL for them; the app switches to SDL once SDL is up.
bool ReadAssetFile(const std::filesystem::path& path, std::vector<unsigned char>& out);

// Whether reads go through SDL_RWops; always on a phone, set by the app on a desktop.
void SetAssetReadsThroughSdl(bool on);
bool AssetReadsThroughSdl();

}  // namespace engine::render
