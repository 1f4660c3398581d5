#pragma once

#include <filesystem>

#include "engine/render/Image.h"

namespace engine::render {

// PNG files of images (RGBA8, rows top to bottom). Both report failure by returning false/null.
bool WritePng(const Image& image, const std::filesystem::path& path);
ImagePtr ReadPng(const std::filesystem::path& path);

}  // namespace engine::render
