#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/Mipmaps.h"

namespace engine::render {

struct Bitmap;
using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;
using MipLevels = std::shared_ptr<const std::vector<MipLevel>>;

// Pixels that a function paints when they are first asked for, so a run that never draws never
// paints, and a copy uploaded to the GPU can be let go and painted again if another context asks.
class Painting {
public:
    explicit Painting(std::function<void(Bitmap&)> paint) : _paint(std::move(paint)) {}
    // Paints now unless done; waits while another thread paints.
    Pixels Get(const Bitmap& image);
    // Paints unless done and makes the mip levels below (PaintAhead's threads do, so the renderer
    // need not at upload).
    void PaintWithLevels(const Bitmap& image);
    // Those levels once made, else null.
    MipLevels Levels() const;
    bool Painted() const;
    // Lets the pixels and levels go (those already handed out stay valid).
    void Forget();
    // The pixels and levels held now.
    std::size_t Bytes() const;

private:
    void paintLocked(const Bitmap& image);

    std::function<void(Bitmap&)> _paint;
    mutable std::mutex _mutex;
    Pixels _pixels;
    MipLevels _levels;
};

// Pixels on the CPU side: RGBA8 (or one alpha byte a pixel, drawn white), rows top to bottom. The
// renderer uploads an image the first time it is drawn and keeps the texture while the image lives;
// bump `revision` after changing the pixels of an image already drawn. An image made by
// PaintLater keeps `rgba` empty: read its pixels through GetPixels().
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;                // 4: RGBA; 1: alpha only (a coverage mask such as the font's)
    std::vector<std::uint8_t> rgba;  // width * height * channels
    std::string name;
    std::uint64_t id = NextId();  // stable key for the renderer's texture cache
    std::uint32_t revision = 0;
    std::shared_ptr<Painting> painting;  // set by PaintLater

    // `rgba`, or the painting's pixels (painted now if they are still to come).
    Pixels GetPixels() const;
    std::size_t ByteSize() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               static_cast<std::size_t>(channels);
    }

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

// An image of that size whose pixels `paint` fills in when first needed: it gets a Bitmap of that
// size and name with `rgba` cleared to zero. `paint` may run on another thread (see PaintAhead),
// so it must only read what no one changes meanwhile.
BitmapPtr PaintLater(int width, int height, int channels, std::string name,
                     std::function<void(Bitmap&)> paint);

// While one lives, images made by PaintLater are painted by its worker threads as soon as they are
// made, so the pixels are ready when the renderer first uploads them. Only where a renderer will
// draw: elsewhere nothing paints what nothing shows.
class PaintAhead {
public:
    explicit PaintAhead(int threads);
    ~PaintAhead();  // waits for the paintings under way; the rest are painted when asked for
    PaintAhead(const PaintAhead&) = delete;
    PaintAhead& operator=(const PaintAhead&) = delete;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine::render
