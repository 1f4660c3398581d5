/*
 * Converts between Bitmap and PNG files through stb, with four channels in both directions.
 */
#include "engine/render/Png.h"

#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine::render {

bool WritePng(const Bitmap& image, const std::filesystem::path& path) {
    if (image.width <= 0 || image.height <= 0 || image.channels != 4) return false;
    const Pixels pixels = image.GetPixels();
    // stb reads height rows of width * 4 bytes without knowing the buffer's size, so a short
    // buffer must be turned away first.
    if (pixels->size() < image.ByteSize()) return false;
    return stbi_write_png(path.string().c_str(), image.width, image.height, 4, pixels->data(),
                          image.width * 4) != 0;
}

BitmapPtr ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any source to RGBA; n only receives the file's own channel
    // count.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto img = std::make_shared<Bitmap>();
    img->width = w;
    img->height = h;
    img->rgba.assign(data, data + static_cast<std::size_t>(w * h * 4));
    img->name = path.filename().string();
    stbi_image_free(data);
    return img;
}

}  // namespace engine::render
