#pragma once

#include <filesystem>

#include "engine/render/Bitmap.h"

namespace engine::render {

// PNG files of images (RGBA8, rows top to bottom). Both report failure by returning false/null.
bool WritePng(const Bitmap& image, const std::filesystem::path& path);
BitmapPtr ReadPng(const std::filesystem::path& path);

}  // namespace engine::render
