// The catalogue's images on low memory: made ones are let go and made again when next loaded, while
// their users keep the pictures they hold; images stored as they are cannot be made again and stay.
#include "engine/services/ResourceCatalogue.h"

#include <gtest/gtest.h>

#include "engine/core/RebuildableCaches.h"

namespace {

using namespace engine;

render::BitmapPtr picture(int size) {
    auto b = std::make_shared<render::Bitmap>();
    b->width = b->height = size;
    b->rgba.assign(static_cast<std::size_t>(size * size * 4), 200);
    return b;
}

TEST(ResourceCatalogue, LowMemoryLetsMadeImagesGoAndLoadingMakesThemAgain) {
    core::Engine engine{core::EngineSettings{1, 0.02f}};
    auto& cat = engine.Service<services::ResourceCatalogue>();
    int makes = 0;
    cat.RegisterImage("made", [&makes] {
        ++makes;
        return picture(8);
    });
    const render::BitmapPtr stored = picture(4);
    cat.RegisterImage("stored", stored);
    EXPECT_EQ(cat.MadeImageBytes(), 0u) << "nothing made before the first load";

    const render::BitmapPtr held = cat.LoadImage("made");
    EXPECT_EQ(cat.LoadImage("made"), held) << "kept between loads";
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(core::RebuildableCaches::BytesOf("catalogue images"), 8u * 8u * 4u);

    core::RebuildableCaches::PurgeAll();
    EXPECT_EQ(cat.MadeImageBytes(), 0u);
    EXPECT_EQ(held->rgba.size(), 8u * 8u * 4u) << "the user's picture is untouched";
    EXPECT_EQ(cat.LoadImage("stored"), stored) << "an image that cannot be made again stays";
    const render::BitmapPtr again = cat.LoadImage("made");
    EXPECT_EQ(makes, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rgba, held->rgba);
}

}  // namespace
