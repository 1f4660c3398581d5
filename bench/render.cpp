// Renders the game's scenes offscreen with the real GL renderer.
//
//   bench_render [--frames N] [--out DIR]
//       at each quality level (high, medium, low): the match scene in the largest stadium with
//       2 x 10 footballers, ball and power-ups, for N frames (default 100): triangles and draw calls
//       per frame (shadow pass included), renderer CPU time per frame (submission only, the GPU's
//       work is waited for outside the timing); each level's frame goes to DIR/match_<level>.png
//       (default DIR: the current folder) so the looks can be compared; then peak memory
//   bench_render --shots DIR
//       also writes PNGs of the match, the menu with both camera rigs and every stadium level (high)
//
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Png.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/art/Banners.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"
#include "game/progress/UserStats.h"
#include "game/scenes/SceneLooks.h"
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
    render::Bitmap img;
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

void showStadium(core::Engine& eng, int level) { game::scenes::ShowStadiumModel(eng, level); }

// All banners side by side on a light card.
void writeBannerSheet(const std::filesystem::path& file) {
    const int n = game::art::kBannerCount, s = game::art::kBannerSize, pad = 8;
    render::Bitmap sheet;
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

struct LevelResult {
    render::QualityLevel level;
    int triangles = 0, drawCalls = 0, shadowCulled = 0, culled = 0;
    double cpuMs = 0.0, submitMs = 0.0, frameMs = 0.0;
};

std::unique_ptr<Rig> makeRig(const render::QualitySettings& q) {
    auto rig = std::make_unique<Rig>();
    render::WindowSettings ws;
    ws.visible = false;
    ws.vsync = false;
    std::string error;
    rig->window = render::GlWindow::Create(ws, &error);
    render::RendererSettings rs;
    rs.msaaSamples = q.msaaSamples;
    rs.shadowMapSize = q.shadowMapSize;
    if (rig->window) rig->renderer = render::CreateGlRenderer(rs, &error);
    if (!rig->renderer) {
        std::fprintf(stderr, "bench_render: no GL (%s); try SDL_VIDEODRIVER=offscreen\n", error.c_str());
        return nullptr;
    }
    return rig;
}

// The largest stadium with a full match on the pitch.
void buildMatch(core::Engine& eng) {
    game::progress::UserStats::Instance().StadiumLevel = 5;
    eng.LoadSceneNow(game::foundation::kPlaySceneIndex);
    // Footballers, marks, ball and power-ups as a match has them, in place of the scene's own
    // formations (as big as the record's team) and ball.
    game::scenes::BuildMatchLineUp(eng);
    eng.Tick(1.0f / 60.0f);  // the match flow places its formations and ball on its first frame
    for (auto* o : eng.Objects()) {
        if (o->Name() == "PlayerFormationRoot" || o->Name() == "BotFormationRoot" ||
            (o->Name() == "Ball_0" && !o->Parent()))
            o->SetActive(false);
    }
}

bool measureLevel(render::QualityLevel level, int frames, const std::filesystem::path& out, LevelResult& r) {
    const render::QualitySettings q = render::SettingsFor(level);
    auto rig = makeRig(q);
    if (!rig) return false;
    core::Engine eng;
    eng.Service<render::Quality>().settings = q;
    game::scenes::RegisterScenes(eng);
    buildMatch(eng);
    // Warm up (uploads happen on first use), then time the frames.
    for (int i = 0; i < 5; ++i) {
        eng.Tick(1.0f / 60.0f);
        rig->renderer->Render(eng, rig->window->DrawableSize());
        glFinish();
    }
    r.level = level;
    for (int i = 0; i < frames; ++i) {
        eng.Tick(1.0f / 60.0f);
        const auto f0 = std::chrono::steady_clock::now();
        rig->renderer->Render(eng, rig->window->DrawableSize());
        const auto& s = rig->renderer->LastStats();
        r.cpuMs += s.cpuMilliseconds / frames;
        r.submitMs += s.submitMilliseconds / frames;
        r.triangles = std::max(r.triangles, s.triangles);
        r.drawCalls = std::max(r.drawCalls, s.drawCalls);
        r.shadowCulled = s.shadowCulled;
        r.culled = s.culled;
        glFinish();  // the GPU's work stays out of the next frame's submission time
        r.frameMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count() / frames;
    }
    render::Bitmap img;
    const auto file = out / ("match_" + std::string(render::QualityName(level)) + ".png");
    if (rig->renderer->ReadPixels(img) && render::WritePng(img, file))
        std::printf("wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shots, out = ".";
    int frames = 100;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--shots") shots = argv[i + 1];
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
        if (std::string(argv[i]) == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    }
    std::filesystem::create_directories(out);
    storage::KeyValueStore store;
    storage::prefs::Bind(&store);
    storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);  // no tutorial detour

    std::vector<LevelResult> results;
    for (auto level : {render::QualityLevel::High, render::QualityLevel::Medium, render::QualityLevel::Low}) {
        LevelResult r;
        if (!measureLevel(level, frames, out, r)) return 1;
        results.push_back(r);
    }
    std::printf("match scene in the largest stadium, 2 x 10 footballers, %d frames per level at 540x960\n",
                frames);
    std::printf("%-7s %10s %6s %9s %9s %12s %12s %12s\n", "level", "triangles", "draws", "culled", "shadow-",
                "CPU ms", "submit ms", "frame ms");
    for (const auto& r : results) {
        std::printf("%-7s %10d %6d %9d %9d %12.3f %12.3f %12.3f\n", render::QualityName(r.level), r.triangles,
                    r.drawCalls, r.culled, r.shadowCulled, r.cpuMs, r.submitMs, r.frameMs);
    }
    std::printf("goals: triangles <= 150000 high, <= 60000 low; draw calls <= 100 on every level\n");
    bool met = true;
    for (const auto& r : results) {
        const int budget = r.level == render::QualityLevel::High  ? 150000
                           : r.level == render::QualityLevel::Low ? 60000
                                                                  : 150000;
        met = met && r.triangles <= budget && r.drawCalls <= 100;
    }
    std::printf("budget %s\n", met ? "met" : "NOT met");
    std::printf("peak memory: %.1f MB\n", static_cast<double>(peakKilobytes()) / 1024.0);

    if (!shots.empty()) {
        auto rigPtr = makeRig(render::SettingsFor(render::QualityLevel::High));
        if (!rigPtr) return 1;
        Rig& rig = *rigPtr;
        core::Engine eng;
        game::scenes::RegisterScenes(eng);
        game::progress::UserStats::Instance().StadiumLevel = 1;
        eng.LoadSceneNow(game::foundation::kPlaySceneIndex);
        game::scenes::BuildMatchLineUp(eng);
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
