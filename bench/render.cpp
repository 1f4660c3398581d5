// Renders the game's scenes offscreen with the real GL renderer.
//
//   bench_render                 the match scene with 2 x 10 footballers, ball and power-ups for 300 frames:
//   renderer CPU time per frame
//                                (submission only, the GPU's work is waited for outside the timing),
//                                draw calls per frame and peak memory
//   bench_render --shots DIR     also writes PNGs of the match, the menu with both camera rigs,
//                                and every stadium level, for a look by eye
//
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/art/Banners.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Showcase.h"

namespace {

using namespace engine;

long peakKilobytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

struct Rig {
    std::unique_ptr<render::GlWindow> window;
    std::unique_ptr<render::Renderer> renderer;
};

void shot(Rig& rig, core::Engine& eng, const std::filesystem::path& file, int frames = 3) {
    for (int i = 0; i < frames; ++i) {
        eng.Tick(1.0f / 60.0f);
        rig.renderer->Render(eng, rig.window->DrawableSize());
    }
    render::Image img;
    if (rig.renderer->ReadPixels(img) && render::WritePng(img, file)) {
        const auto& s = rig.renderer->LastStats();
        std::printf("wrote %s (%d draw calls, %d triangles)\n", file.string().c_str(), s.drawCalls,
                    s.triangles);
    }
}

void activateCamera(core::Engine& eng, const char* name) {
    for (auto* o : eng.Objects()) {
        if (o->Name() == "NormalCamera" || o->Name() == "LeagueCamera") o->SetActive(o->Name() == name);
    }
}

void showStadium(core::Engine& eng, int level) {
    const std::string want = "Stadium_" + std::to_string(level);
    for (auto* o : eng.Objects()) {
        if (o->Name().rfind("Stadium_", 0) == 0 && o->Parent() && o->Parent()->Name() == "Stadiums") {
            o->SetActive(o->Name() == want);
        }
    }
}

// All banners side by side on a light card.
void writeBannerSheet(const std::filesystem::path& file) {
    const int n = game::art::kBannerCount, s = game::art::kBannerSize, pad = 8;
    render::Image sheet;
    sheet.width = n * (s + pad) + pad;
    sheet.height = s + 2 * pad;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 235);
    for (int b = 0; b < n; ++b) {
        const auto img = game::art::MakeBanner(b);
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const std::size_t src = static_cast<std::size_t>((y * s + x) * 4);
                const std::size_t dst =
                    static_cast<std::size_t>(((y + pad) * sheet.width + pad + b * (s + pad) + x) * 4);
                const float a = img->rgba[src + 3] / 255.0f;
                for (int c = 0; c < 3; ++c) {
                    sheet.rgba[dst + c] =
                        static_cast<std::uint8_t>(img->rgba[src + c] * a + sheet.rgba[dst + c] * (1 - a));
                }
            }
        }
    }
    if (render::WritePng(sheet, file)) std::printf("wrote %s\n", file.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shots;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--shots") shots = argv[i + 1];
    }
    Rig rig;
    render::WindowSettings ws;
    ws.visible = false;
    ws.vsync = false;
    std::string error;
    rig.window = render::GlWindow::Create(ws, &error);
    if (rig.window) rig.renderer = render::CreateGlRenderer({}, &error);
    if (!rig.renderer) {
        std::fprintf(stderr, "bench_render: no GL (%s); try SDL_VIDEODRIVER=offscreen\n", error.c_str());
        return 1;
    }
    storage::KeyValueStore store;
    storage::prefs::Bind(&store);
    storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);  // no tutorial detour
    core::Engine eng;
    game::scenes::RegisterScenes(eng);
    eng.LoadSceneNow(game::foundation::kPlaySceneIndex);
    // Footballers, marks, ball and power-ups as a match has them.
    game::scenes::BuildMatchLineUp(eng);

    // Warm up (uploads happen on first use), then time 300 frames.
    for (int i = 0; i < 10; ++i) {
        eng.Tick(1.0f / 60.0f);
        rig.renderer->Render(eng, rig.window->DrawableSize());
        glFinish();
    }
    const int frames = 300;
    double cpuTotal = 0.0, cpuMax = 0.0, frameTotal = 0.0, submitTotal = 0.0, driverTotal = 0.0;
    int drawMax = 0;
    long drawTotal = 0;
    for (int i = 0; i < frames; ++i) {
        eng.Tick(1.0f / 60.0f);
        const auto f0 = std::chrono::steady_clock::now();
        rig.renderer->Render(eng, rig.window->DrawableSize());
        const auto& s = rig.renderer->LastStats();
        cpuTotal += s.cpuMilliseconds;
        submitTotal += s.submitMilliseconds;
        driverTotal += s.driverMilliseconds;
        cpuMax = std::max(cpuMax, s.cpuMilliseconds);
        drawTotal += s.drawCalls;
        drawMax = std::max(drawMax, s.drawCalls);
        glFinish();  // the GPU's work stays out of the next frame's submission time
        frameTotal +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
    }
    const auto& s = rig.renderer->LastStats();
    std::printf("match scene, %d frames at %dx%d\n", frames, rig.window->DrawableSize().x,
                rig.window->DrawableSize().y);
    std::printf(
        "renderer CPU per frame (own work, outside GL calls): %.3f ms mean, %.3f ms max (goal < 2 ms)\n",
        cpuTotal / frames, cpuMax);
    std::printf("submission including GL draw/clear calls: %.3f ms mean (of which in the driver %.3f ms)\n",
                submitTotal / frames, driverTotal / frames);
    std::printf("whole frame with the GPU's work (glFinish): %.3f ms mean\n", frameTotal / frames);
    std::printf("draw calls per frame: %.1f mean, %d max (goal < 150)\n",
                static_cast<double>(drawTotal) / frames, drawMax);
    std::printf("batches %d, instances %d, triangles %d, culled %d\n", s.batches, s.instances, s.triangles,
                s.culled);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(peakKilobytes()) / 1024.0);

    if (!shots.empty()) {
        std::filesystem::create_directories(shots);
        shot(rig, eng, shots / "match.png");
        eng.LoadSceneNow(game::foundation::kMenuSceneIndex);
        shot(rig, eng, shots / "menu.png");
        activateCamera(eng, "LeagueCamera");
        shot(rig, eng, shots / "menu_league.png");
        for (int level = 1; level <= 5; ++level) {
            showStadium(eng, level);
            activateCamera(eng, "NormalCamera");
            shot(rig, eng, shots / ("stadium_" + std::to_string(level) + ".png"));
            activateCamera(eng, "LeagueCamera");
            shot(rig, eng, shots / ("stadium_" + std::to_string(level) + "_league.png"));
        }
        activateCamera(eng, "NormalCamera");
        eng.LoadSceneNow(game::foundation::kPlaySceneIndex);
        game::scenes::BuildShowcase(eng);
        shot(rig, eng, shots / "showcase.png");
        // The same line-up from behind, as the match camera sees the player's team.
        if (auto* cam = eng.FindObject("ShowcaseCamera")) {
            cam->GetTransform().SetPosition({0.0f, 5.0f, 11.0f});
            cam->GetTransform().LookAt({0.0f, 1.0f, 1.0f});
            shot(rig, eng, shots / "showcase_back.png");
        }
        writeBannerSheet(shots / "banners.png");
        for (int level : {3, 5}) {
            game::progress::UserStats::Instance().StadiumLevel = level;
            eng.LoadSceneNow(game::foundation::kPlaySceneIndex);
            game::scenes::BuildMatchLineUp(eng);
            shot(rig, eng, shots / ("match_stadium_" + std::to_string(level) + ".png"));
        }
    }
    storage::prefs::Bind(nullptr);
    return 0;
}
