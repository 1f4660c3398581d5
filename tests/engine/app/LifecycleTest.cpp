// The phone's ways with a running app, sent as the phone sends them: lifecycle events through SDL's
// event queue (the record the scene writes when it is paused or quits is in the database file
// before the send returns, as the phone may never let the loop run again; low memory lets the
// rebuildable caches go and the next frames draw the same picture), and the safe area and window
// size changing under the UI.
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/app/SafeArea.h"
#include "engine/core/Component.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Png.h"
#include "engine/services/ResourceCatalogue.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiSystem.h"
#include "support/AppFrames.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

// Writes its record through the app's store (which hands writes to a background writer).
class RecordKeeper : public core::Component {
public:
    int saves = 0;
    void OnApplicationPause(bool paused) override {
        if (paused) storage::prefs::SetString("Record", "pause " + std::to_string(++saves));
    }
    void OnApplicationQuit() override {
        storage::prefs::SetString("Record", "quit " + std::to_string(++saves));
    }
};

// What another reader of the file finds there now.
std::string onDisk(const std::filesystem::path& db) {
    storage::KeyValueStore reader(db);
    return reader.GetString("Record", "(none)");
}

TEST(AppLifecycle, TheRecordIsOnDiskWhenTheSendOfEachEventReturns) {
    testing_support::TempDir dir;
    app::AppOptions options;
    options.dataDir = dir.Path();
    options.quitAfter = 0.0;
    options.windowWidth = 90;
    options.windowHeight = 160;
    struct Step {
        Uint32 event;
        const char* expected;  // the record in the file once the event has been sent
    };
    const std::vector<Step> steps = {
        {SDL_APP_WILLENTERBACKGROUND, "pause 1"},  // paused and saved
        {SDL_APP_LOWMEMORY, "pause 1"},            // nothing new to save; what is saved stays
        {SDL_APP_TERMINATING, "quit 2"},           // the quit hooks ran and their write landed
    };
    std::vector<std::string> seen;
    app::App game(testing_support::TestAppIdentity(), options);
    const int rc = game.Run(
        [](core::Engine& e) {
            e.SetSceneList({{"Empty", [](core::Scene&) {}}});
        },
        [&](core::Engine& e, int) {
            e.LoadSceneNow(0);
            e.CreateObject("Keeper").AddComponent<RecordKeeper>();
            for (const Step& s : steps) {
                SDL_Event ev{};
                ev.type = s.event;
                ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
                seen.push_back(onDisk(dir.Path() / "progress.db"));
            }
        });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(seen.size(), steps.size()) << "the app ran windowed, with SDL's events";
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].expected) << "after event " << i;
}

// A scene with what the caches hold: a text, a picture the catalogue made, and a big picture drawn
// for the first frames and then dropped, whose texture only a purge on the drawing thread lets go
// before the renderer's own sweep.
struct CacheScene {
    static constexpr int kDropAtFrame = 3;
    core::Ref<core::SceneObject> big;

    void Build(core::Engine& e) {
        auto* cam = e.CreateObject("Camera").AddComponent<render::Camera>();
        cam->clearColor = glm::vec4(0.1f, 0.1f, 0.3f, 1.0f);
        auto& catalogue = e.Service<services::ResourceCatalogue>();
        // Pixels held on the CPU from the start (a picture painted later lets them go at upload).
        catalogue.RegisterImage("test/disc", [] {
            auto patch = std::make_shared<render::Bitmap>();
            patch->width = patch->height = 64;
            patch->rgba.assign(64u * 64u * 4u, 255);
            return render::BitmapPtr(patch);
        });
        auto& canvas = ui::build::CreateCanvas(e, "Canvas");
        ui::build::CreateLabel(canvas.Object(), "Text", "Low memory", 200.0f, {1000.0f, 300.0f});
        auto& disc = ui::build::CreateImage(canvas.Object(), "Disc", glm::vec4(1, 0.5f, 0, 1),
                                            catalogue.LoadImage("test/disc"), {300.0f, 300.0f});
        disc.Object().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, -500.0f};
        auto pixels = std::make_shared<render::Bitmap>();
        pixels->width = pixels->height = 512;
        pixels->rgba.assign(512u * 512u * 4u, 255);
        big =
            &ui::build::CreateImage(canvas.Object(), "Big", glm::vec4(1), pixels, {200.0f, 200.0f}).Object();
    }
    void Frame(core::Engine& e, int n) {
        if (n == kDropAtFrame && big.Get()) e.Destroy(big.Get());
    }
};

TEST(AppLifecycle, LowMemoryLetsTheCachesGoAndTheNextFramesDrawTheSamePicture) {
    testing_support::TempDir dir;
    auto options = [&](const char* shot) {
        app::AppOptions o;
        o.dataDir = dir.Path();
        o.windowWidth = 180;
        o.windowHeight = 320;
        o.screenshot = dir.Path() / shot;
        return o;
    };
    constexpr int kLowMemoryAt = 5, kLastFrame = 9;
    // As it looks without a warning.
    {
        CacheScene scene;
        ASSERT_EQ(testing_support::RunAppFrames(
                      options("calm.png"), [&](core::Engine& e) { scene.Build(e); },
                      [&](core::Engine& e, int n) {
                          scene.Frame(e, n);
                          return n < kLastFrame;
                      }),
                  0);
    }
    // The same frames with the warning in between.
    CacheScene scene;
    std::size_t atlasBefore = 0, atlasAfter = 0, atlasRedrawn = 0, catalogueBefore = 0, catalogueAfter = 0;
    std::size_t gpuBefore = 0, gpuAtWarning = 0, gpuAfter = 0;
    ASSERT_EQ(testing_support::RunAppFrames(
                  options("warned.png"), [&](core::Engine& e) { scene.Build(e); },
                  [&](core::Engine& e, int n) {
                      scene.Frame(e, n);
                      using core::RebuildableCaches;
                      if (n == kLowMemoryAt) {
                          atlasBefore = RebuildableCaches::BytesOf("font atlas");
                          catalogueBefore = RebuildableCaches::BytesOf("catalogue images");
                          gpuBefore = RebuildableCaches::BytesOf("gpu buffers and textures");
                          SDL_Event ev{};
                          ev.type = SDL_APP_LOWMEMORY;
                          EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
                          atlasAfter = RebuildableCaches::BytesOf("font atlas");
                          catalogueAfter = RebuildableCaches::BytesOf("catalogue images");
                          gpuAtWarning = RebuildableCaches::BytesOf("gpu buffers and textures");
                          // Made again when next asked for, as a builder would.
                          EXPECT_NE(e.Service<services::ResourceCatalogue>().LoadImage("test/disc"), nullptr);
                      }
                      if (n == kLowMemoryAt + 2) {
                          atlasRedrawn = RebuildableCaches::BytesOf("font atlas");
                          gpuAfter = RebuildableCaches::BytesOf("gpu buffers and textures");
                      }
                      return n < kLastFrame;
                  }),
              0);
    EXPECT_GT(atlasBefore, 0u) << "the text was drawn";
    // Without the assets' baked atlas the font bakes its own, which is too slow to make again.
    const render::Font* font = render::Font::Shared();
    ASSERT_TRUE(font);
    EXPECT_EQ(atlasAfter, font->AtlasFromFile() ? 0u : atlasBefore)
        << "the font's pixels go when they can be read again from the baked file";
    EXPECT_EQ(atlasRedrawn, atlasBefore) << "and come back for the next frame's text";
    EXPECT_GT(catalogueBefore, 0u);
    EXPECT_EQ(catalogueAfter, 0u);
    EXPECT_EQ(gpuAtWarning, gpuBefore) << "GL objects are left to the drawing thread";
    // The big picture's texture (512 x 512 x 4 and its levels) went at the next frame.
    EXPECT_LE(gpuAfter + 512u * 512u * 4u, gpuBefore);

    const render::BitmapPtr calmShot = render::ReadPng(dir.Path() / "calm.png");
    const render::BitmapPtr warnedShot = render::ReadPng(dir.Path() / "warned.png");
    ASSERT_TRUE(calmShot && warnedShot);
    const render::Bitmap &calm = *calmShot, &warned = *warnedShot;
    ASSERT_EQ(calm.width, warned.width);
    ASSERT_EQ(calm.height, warned.height);
    EXPECT_TRUE(calm.rgba == warned.rgba) << "the frame after the purge looks as one without it";
    // And that picture has the text in it: light pixels in the label's band.
    int light = 0;
    for (int y = calm.height / 2 - 10; y < calm.height / 2 + 10; ++y)
        for (int x = 0; x < calm.width; ++x)
            if (calm.rgba[static_cast<std::size_t>((y * calm.width + x) * 4)] > 200) ++light;
    EXPECT_GT(light, 20) << "the text is drawn";
}

TEST(AppLifecycle, TheUiFollowsTheReportedSafeAreaAndTheWindowSizeAtTheNextFrame) {
    struct Case {
        const char* name;
        bool insetsOption;     // --insets 30,0 given
        float topAfterReport;  // where a top-anchored bar sits once the platform reported 100 px
    };
    const Case cases[] = {
        {"the platform's insets", false, 100.0f},
        {"--insets wins on a desktop", true, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        app::AppOptions o;
        o.dataDir = dir.Path();
        o.windowWidth = 180;
        o.windowHeight = 320;
        if (c.insetsOption) {
            o.insetTop = 30;
            o.insetsGiven = true;
        }
        app::ForgetPlatformSafeInsets();
        core::Ref<ui::RectTransform> bar;
        std::vector<ui::ScreenRect> seen;
        glm::ivec2 drawableAfterResize{0};
        testing_support::RunAppFrames(
            o,
            [&](core::Engine& e) {
                e.CreateObject("Camera").AddComponent<render::Camera>();
                auto& canvas = ui::build::CreateCanvas(e, "Canvas");
                auto& r = ui::build::CreateRect(canvas.Object(), "TopBar", {200.0f, 100.0f});
                r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1.0f};
                bar = &r;
            },
            [&](core::Engine& e, int n) {
                seen.push_back(bar->GetScreenRect());  // as laid out in the frame before
                if (n == 2) app::SetPlatformSafeInsets({100, 40, 10, 12});
                if (n == 4) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 180);
                if (n == 6) drawableAfterResize = e.Service<render::FrameDrawing>().drawableSize;
                return n < 6;
            });
        app::ForgetPlatformSafeInsets();
        ASSERT_EQ(seen.size(), 6u);
        EXPECT_NEAR(seen[1].min.y, c.insetsOption ? 30.0f : 0.0f, 0.5f) << "before the report";
        EXPECT_NEAR(seen[2].min.y, seen[1].min.y, 0.5f) << "the report is taken at the start of a frame";
        EXPECT_NEAR(seen[3].min.y, c.topAfterReport, 0.5f) << "and laid out in that frame";
        EXPECT_NEAR(seen[3].Center().x, c.insetsOption ? 90.0f : 89.0f, 0.5f)
            << "centred between the side insets";
        EXPECT_EQ(drawableAfterResize, glm::ivec2(320, 180)) << "the loop draws at the window's new size";
        EXPECT_NEAR(seen[5].Center().x, c.insetsOption ? 160.0f : 159.0f, 0.5f)
            << "laid out on the new width";
        EXPECT_NEAR(seen[5].min.y, c.topAfterReport, 0.5f);
    }
}

}  // namespace
