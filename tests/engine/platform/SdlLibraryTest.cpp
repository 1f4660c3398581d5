// SDL is opened on first use: finding assets (the base path) and freeing SDL's strings leave it
// closed, any other SDL call opens it, and the base path is the one SDL itself gives.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SdlLibrary.h"
#include "engine/render/Font.h"

namespace {

using engine::platform::SdlLibraryOpened;

TEST(SdlLibrary, ItStaysClosedUntilSomethingNeedsSdl) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whatever ran before
    EXPECT_EXIT(
        {
            char* base = SDL_GetBasePath();
            const bool gotBase = base && *base;
            SDL_free(base);
            const bool font = !engine::render::FindAsset("DejaVuSans.ttf").empty();
            const bool closedBefore = !SdlLibraryOpened();
            const bool initialised = SDL_Init(SDL_INIT_EVENTS) == 0;
            const bool openedAfter = SdlLibraryOpened();
            SDL_Quit();
            std::exit(gotBase && font && closedBefore && initialised && openedAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SdlLibrary, TheBasePathIsTheOneSdlGives) {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(sdl) << dlerror();
    auto realBase = reinterpret_cast<decltype(&SDL_GetBasePath)>(dlsym(sdl, "SDL_GetBasePath"));
    auto realFree = reinterpret_cast<decltype(&SDL_free)>(dlsym(sdl, "SDL_free"));
    ASSERT_TRUE(realBase && realFree);
    char* theirs = realBase();
    char* ours = SDL_GetBasePath();
    ASSERT_TRUE(theirs && ours);
    EXPECT_EQ(std::string(ours), std::string(theirs));
    EXPECT_EQ(std::string(ours).back(), '/');
    realFree(theirs);
    SDL_free(ours);
}

}  // namespace
