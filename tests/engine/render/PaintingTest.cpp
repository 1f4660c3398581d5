/*
 * Checks pictures whose pixels are made on demand. PaintLater returns a Bitmap with its size known
 * and no pixels yet; GetPixels runs the paint function and keeps the result until Forget or a
 * memory purge drops it, after which the next ask paints again. While a PaintAhead lives, its
 * threads paint new images unasked, and an asker and a thread must still share one painting. A
 * counter raised inside the paint function shows how often that ran.
 */
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RebuildableCaches.h"
#include "engine/render/Bitmap.h"

namespace {

using engine::render::Bitmap;
using engine::render::BitmapPtr;
using engine::render::PaintAhead;
using engine::render::PaintLater;

// Paints each pixel's first byte with its index, and counts the paintings.
BitmapPtr counted(std::shared_ptr<std::atomic<int>> paints, int w = 3, int h = 2) {
    // The lambda holds its own share of the counter, since it may run on another thread, or again
    // long after this call.
    return PaintLater(w, h, 4, "test/counted", [paints](Bitmap& img) {
        ++*paints;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = static_cast<std::uint8_t>(i / 4);
    });
}

TEST(Painting, PaintsOnlyWhenFirstAskedAndAgainAfterItsPixelsAreLetGo) {
    auto paints = std::make_shared<std::atomic<int>>(0);
    bool sizedAndClear = false;
    const BitmapPtr img = PaintLater(3, 2, 4, "test/once", [&, paints](Bitmap& canvas) {
        ++*paints;
        sizedAndClear =
            canvas.width == 3 && canvas.height == 2 && canvas.rgba == std::vector<std::uint8_t>(24, 0);
        canvas.rgba[5] = 77;
    });
    EXPECT_EQ(*paints, 0) << "made, not yet painted";
    EXPECT_TRUE(img->rgba.empty());
    // 3 * 2 * 4 bytes, known from the size before there are any pixels.
    EXPECT_EQ(img->ByteSize(), 24u);

    const auto first = img->GetPixels();
    EXPECT_TRUE(sizedAndClear);
    ASSERT_EQ(first->size(), 24u);
    EXPECT_EQ((*first)[5], 77);
    // Compares the handles, so the very same buffer must come back. After Forget the contents are
    // compared instead, as a new painting may sit in another buffer.
    EXPECT_EQ(img->GetPixels(), first) << "kept, not painted twice";
    EXPECT_EQ(*paints, 1);

    img->painting->Forget();
    EXPECT_FALSE(img->painting->Painted());
    EXPECT_EQ((*first)[5], 77) << "pixels already handed out stay valid";
    EXPECT_EQ(*img->GetPixels(), *first);
    EXPECT_EQ(*paints, 2);
}

TEST(Painting, LowMemoryLetsPaintedPixelsGoAndTheNextAskPaintsThemAgain) {
    auto paints = std::make_shared<std::atomic<int>>(0);
    const BitmapPtr img = counted(paints, 16, 16);
    const auto first = img->GetPixels();
    ASSERT_TRUE(img->painting->Painted());
    // At least 1024 bytes, not exactly: the total is kept under a shared name, so other painted
    // pictures may count towards it.
    EXPECT_GE(engine::core::RebuildableCaches::BytesOf("painted pictures"), 16u * 16u * 4u);
    engine::core::RebuildableCaches::PurgeAll();
    EXPECT_FALSE(img->painting->Painted());
    EXPECT_EQ(img->painting->Bytes(), 0u);
    EXPECT_EQ(first->size(), 16u * 16u * 4u) << "pixels handed out stay valid";
    EXPECT_EQ(*img->GetPixels(), *first) << "painted again, the same";
    EXPECT_EQ(*paints, 2);
}

TEST(Painting, APlainImageHandsOutItsOwnPixels) {
    Bitmap plain;
    plain.width = 1;
    plain.height = 1;
    plain.rgba = {1, 2, 3, 4};
    // The handle points into plain itself, so its pixels last only as long as plain does.
    EXPECT_EQ(plain.GetPixels().get(), &plain.rgba);
}

TEST(Painting, WhileAheadIsOnImagesArePaintedOnItsThreadsBeforeAnyoneAsks) {
    // Declared outside the block so that it outlives the image that refers to it. set_value throws
    // when called twice, so this image may be painted only once.
    std::promise<std::thread::id> painter;
    auto painted = painter.get_future();
    {
        const PaintAhead ahead(2);
        const BitmapPtr img = PaintLater(4, 4, 4, "test/ahead", [&painter](Bitmap& canvas) {
            canvas.rgba[0] = 9;
            painter.set_value(std::this_thread::get_id());
        });
        // Waits before GetPixels is called: an asker that came first might paint the image itself
        // and hide threads that never did.
        ASSERT_EQ(painted.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_NE(painted.get(), std::this_thread::get_id());
        const auto px = img->GetPixels();
        EXPECT_EQ((*px)[0], 9);
        // The mip levels come with it, as the renderer would make them.
        engine::render::MipLevels levels;
        // The levels are polled because they may arrive after the pixels; 3000 tries of 10 ms
        // allow about 30 seconds.
        for (int i = 0; i < 3000 && !levels; ++i) {
            levels = img->painting->Levels();
            if (!levels) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(levels);
        const auto want = engine::render::MipChain(px->data(), 4, 4, 4);
        ASSERT_EQ(levels->size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ((*levels)[i].pixels, want[i].pixels);
        img->painting->Forget();
        EXPECT_FALSE(img->painting->Levels());
    }
    // Once it is gone, nothing paints unasked.
    auto paints = std::make_shared<std::atomic<int>>(0);
    const BitmapPtr later = counted(paints);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(*paints, 0);
    EXPECT_EQ((*later->GetPixels())[4], 1);
}

TEST(Painting, AskingWhileTheThreadsPaintGivesEveryImageOncePaintedWhole) {
    auto paints = std::make_shared<std::atomic<int>>(0);
    std::vector<BitmapPtr> images;
    {
        const PaintAhead ahead(3);
        for (int i = 0; i < 200; ++i) images.push_back(counted(paints, 64, 64));
        // Asked at once, in the order the threads take them: each is either painted by the asker
        // or waited for.
        for (const auto& img : images) {
            const auto px = img->GetPixels();
            ASSERT_EQ(px->size(), 64u * 64u * 4u);
            EXPECT_EQ((*px)[4 * 63], 63);
            // The last pixel of 64x64 has index 4095, which wraps to 255 in a byte.
            EXPECT_EQ((*px)[4 * 4095], static_cast<std::uint8_t>(4095));
        }
    }
    // Each of the 200 images is asked for once, so one painted by both the asker and a thread
    // would push the count higher.
    EXPECT_EQ(*paints, 200);
}

}  // namespace
