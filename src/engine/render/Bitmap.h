#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

// Pixels on the CPU side: RGBA8 (or one alpha byte a pixel, drawn white), rows top to bottom. The
// renderer uploads an image the first time it is drawn and keeps the texture while the image lives;
// bump `revision` after changing the pixels of an image already drawn.
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;                // 4: RGBA; 1: alpha only (a coverage mask such as the font's)
    std::vector<std::uint8_t> rgba;  // width * height * channels
    std::string name;
    std::uint64_t id = NextId();  // stable key for the renderer's texture cache
    std::uint32_t revision = 0;

    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace engine::render
