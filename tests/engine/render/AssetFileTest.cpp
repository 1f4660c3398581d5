// Assets read through SDL's file layer (as a phone reads the files packed into the app), from a
// folder that is not the build's: the font loads from a copy and measures text as the build's does.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/AssetFile.h"
#include "engine/render/Font.h"
#include "support/TestSupport.h"

namespace {

using namespace engine::render;

std::vector<unsigned char> bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AssetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SetAssetReadsThroughSdl(true);
        // The fonts copied away from the build tree, under names of their own.
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            const auto from = FindAsset(name);
            ASSERT_FALSE(from.empty()) << name;
            std::filesystem::copy_file(from, _dir.Path() / (std::string("copy-") + name));
        }
    }
    void TearDown() override {
        SetAssetReadsThroughSdl(false);
        SDL_Quit();
    }
    testing_support::TempDir _dir;
};

TEST_F(AssetFileTest, ReadsWholeFilesThroughSdlAndTheFontLoadsFromThem) {
    ASSERT_TRUE(AssetReadsThroughSdl());
    const auto regular = _dir.Path() / "copy-DejaVuSans.ttf";
    const auto bold = _dir.Path() / "copy-DejaVuSans-Bold.ttf";
    std::vector<unsigned char> read;
    ASSERT_TRUE(ReadAssetFile(regular, read));
    EXPECT_EQ(read, bytesOf(regular)) << "every byte, in order";

    Font copy;
    ASSERT_TRUE(copy.Load(regular, bold, _dir.Path() / "no-atlas.bin"));
    const Font* shipped = Font::Shared();
    ASSERT_TRUE(shipped);
    const auto* a = copy.Find(U'W', false);
    const auto* b = shipped->Find(U'W', false);
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->advance, b->advance) << "the same font, read from elsewhere";
}

TEST_F(AssetFileTest, AMissingOrEmptyFileIsAFailureWithNothingRead) {
    std::ofstream(_dir.Path() / "empty.bin").close();
    for (const auto& p : {_dir.Path() / "missing.ttf", _dir.Path() / "empty.bin"}) {
        std::vector<unsigned char> read{1, 2, 3};
        EXPECT_FALSE(ReadAssetFile(p, read)) << p;
        EXPECT_TRUE(read.empty()) << p;
    }
    Font none;
    EXPECT_FALSE(none.Load(_dir.Path() / "missing.ttf", _dir.Path() / "missing.ttf", {}));
}

}  // namespace
