// Renders the game's scenes offscreen with the real GL renderer.
//
//   bench_render [--every N] [--out DIR]
//       at each quality level (high, medium, low), a real match played by the autopilot (seed 7,
//       kick-off to final whistle, through the menu as --autoplay plays it) in the largest stadium,
//       with the fullest line-up the game can have (a full board of level-5 footballers against
//       league 15) and with the starting record: mean and peak triangles and draw calls per frame
//       (shadow pass included), the renderer's own CPU time per frame (GL calls left out; the GPU's
//       work is waited for outside the timing; the first frame drawn, which uploads the scene, is
//       left out of the times). Every frame is simulated, every Nth drawn (default
//       10: a software rasteriser takes 0.1-0.2 s a frame). The last frame drawn goes to
//       DIR/match_<level>_<line-up>.png (default DIR: the current folder); then peak memory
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

#include "LineUps.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Png.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/art/Banners.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/ScenesManager.h"
#include "game/foundation/SingletonResets.h"
#include "game/match/flow/GameplayManager.h"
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
        const render::Pixels pixels = img->GetPixels();  // a banner is painted when first asked for
        const std::vector<std::uint8_t>& rgba = *pixels;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const std::size_t src = static_cast<std::size_t>((y * s + x) * 4);
                const std::size_t dst =
                    static_cast<std::size_t>(((y + pad) * sheet.width + pad + b * (s + pad) + x) * 4);
                const float a = rgba[src + 3] / 255.0f;
                for (int c = 0; c < 3; ++c) {
                    sheet.rgba[dst + c] =
                        static_cast<std::uint8_t>(rgba[src + c] * a + sheet.rgba[dst + c] * (1 - a));
                }
            }
        }
    }
    if (render::WritePng(sheet, file)) std::printf("wrote %s\n", file.string().c_str());
}

struct Result {
    render::QualityLevel level = render::QualityLevel::High;
    const char* lineUp = "";
    int frames = 0;
    int peakTriangles = 0, peakDrawCalls = 0;
    double triangles = 0.0, drawCalls = 0.0;  // means
    double cpuMs = 0.0, peakCpuMs = 0.0, submitMs = 0.0;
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

constexpr float kFrame = 1.0f / 60.0f;

// One match as the game plays it with --autoplay and the seed: the record stored, the menu played
// by the autopilot, then the match from kick-off to the final whistle, drawn every `every`th
// frame (all frames are simulated).
bool measureMatch(render::QualityLevel level, const bench_lineups::LineUp& lineUp, int every,
                  const std::filesystem::path& out, Result& r) {
    const render::QualitySettings q = render::SettingsFor(level);
    auto rig = makeRig(q);
    if (!rig) return false;
    game::foundation::SingletonResets::ResetAll();
    storage::KeyValueStore store;  // in memory
    storage::prefs::Bind(&store);
    bench_lineups::Store(store, lineUp);
    bool played = false;
    {
        core::Engine eng(core::EngineSettings{7, 0.02f});
        eng.Service<render::Quality>().settings = q;
        eng.Service<input::PointerInput>();
        eng.Service<input::KeyInput>();
        eng.Service<fx::Tweener>();
        eng.Service<fx::ParticleService>();
        eng.Service<ui::UiSystem>();
        eng.Service<render::FrameDrawing>().drawableSize = rig->window->DrawableSize();
        game::scenes::RegisterScenes(eng);
        auto& pilot = eng.CreateObject("Autopilot");
        eng.DontDestroyOnLoad(&pilot);
        pilot.AddComponent<game::autopilot::AutopilotRun>()->autoplay = true;
        game::scenes::StartGame(eng, -1);
        // A frame not drawn still hands its billboard, UI and overlay lists to a renderer, which
        // clears them, as the headless app does.
        render::NullRenderer undrawn;
        game::match::GameplayManager* flow = nullptr;
        for (int i = 0; i < 60 * 30 && !flow; ++i) {
            eng.Tick(kFrame);
            undrawn.Render(eng, rig->window->DrawableSize());
            if (!eng.HasPendingSceneLoad()) flow = eng.FindObjectOfType<game::match::GameplayManager>();
        }
        if (flow) {
            r.level = level;
            r.lineUp = lineUp.name;
            const double start = eng.Time().time;
            for (int frame = 0; !flow->IsGameEnd() && eng.Time().time - start < 70.0; ++frame) {
                eng.Tick(kFrame);
                if (frame % every != 0) {
                    undrawn.Render(eng, rig->window->DrawableSize());
                    continue;
                }
                rig->renderer->Render(eng, rig->window->DrawableSize());
                const auto& s = rig->renderer->LastStats();
                ++r.frames;
                r.triangles += s.triangles;
                r.drawCalls += s.drawCalls;
                // The first frame drawn uploads the scene's meshes and paints its pictures.
                if (r.frames > 1) {
                    r.cpuMs += s.cpuMilliseconds;
                    r.submitMs += s.submitMilliseconds;
                    r.peakCpuMs = std::max(r.peakCpuMs, s.cpuMilliseconds);
                }
                r.peakTriangles = std::max(r.peakTriangles, s.triangles);
                r.peakDrawCalls = std::max(r.peakDrawCalls, s.drawCalls);
                glFinish();  // the GPU's work stays out of the next frame's submission time
            }
            if (r.frames > 0) {
                const double n = r.frames;
                r.triangles /= n;
                r.drawCalls /= n;
                r.cpuMs /= std::max(1.0, n - 1.0);
                r.submitMs /= std::max(1.0, n - 1.0);
            }
            render::Bitmap img;
            const auto file =
                out / ("match_" + std::string(render::QualityName(level)) + "_" + lineUp.name + ".png");
            if (rig->renderer->ReadPixels(img) && render::WritePng(img, file))
                std::printf("wrote %s\n", file.string().c_str());
            played = r.frames > 0;
        }
    }
    storage::prefs::Bind(nullptr);
    game::foundation::SingletonResets::ResetAll();
    return played;
}

int triangleGoal(render::QualityLevel level) {
    return level == render::QualityLevel::High  ? 120000
           : level == render::QualityLevel::Low ? 50000
                                                : 0;  // none set: between the two
}

constexpr int kDrawCallGoal = 100;

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shots, out = ".";
    int every = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--shots") shots = argv[i + 1];
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
        if (std::string(argv[i]) == "--every") every = std::max(1, std::atoi(argv[i + 1]));
    }
    std::filesystem::create_directories(out);
    std::vector<Result> results;
    const std::vector<bench_lineups::LineUp> lineUps = {bench_lineups::StartingInStadium5(),
                                                        bench_lineups::FullBoard()};
    for (const auto& lineUp : lineUps) {
        for (auto level :
             {render::QualityLevel::High, render::QualityLevel::Medium, render::QualityLevel::Low}) {
            Result r;
            if (!measureMatch(level, lineUp, every, out, r)) {
                std::fprintf(stderr, "bench_render: %s: no match was played\n", lineUp.name);
                return 1;
            }
            results.push_back(r);
        }
    }
    std::printf(
        "autoplayed matches (seed 7) in the largest stadium, kick-off to final whistle, every %d%s frame "
        "drawn at 540x960\n",
        every, every == 1 ? "st" : "th");
    for (const auto& lineUp : lineUps) std::printf("  %-8s %s\n", lineUp.name, lineUp.label);
    std::printf("%-8s %-7s %6s %12s %12s %10s %10s %8s %8s %9s\n", "line-up", "level", "frames", "mean tris",
                "peak tris", "mean draws", "peak draws", "CPU ms", "peak ms", "submit ms");
    for (const auto& r : results) {
        std::printf("%-8s %-7s %6d %12.0f %12d %10.1f %10d %8.3f %8.3f %9.3f\n", r.lineUp,
                    render::QualityName(r.level), r.frames, r.triangles, r.peakTriangles, r.drawCalls,
                    r.peakDrawCalls, r.cpuMs, r.peakCpuMs, r.submitMs);
    }
    std::printf("goals at the peak: draw calls <= %d on every level, triangles <= %d high, <= %d low\n",
                kDrawCallGoal, triangleGoal(render::QualityLevel::High),
                triangleGoal(render::QualityLevel::Low));
    bool met = true;
    for (const auto& r : results) {
        const int tris = triangleGoal(r.level);
        std::printf("  %-8s %-7s draw calls %d / %d = %.2f", r.lineUp, render::QualityName(r.level),
                    r.peakDrawCalls, kDrawCallGoal, static_cast<double>(r.peakDrawCalls) / kDrawCallGoal);
        if (tris > 0)
            std::printf(", triangles %d / %d = %.2f", r.peakTriangles, tris,
                        static_cast<double>(r.peakTriangles) / tris);
        std::printf("\n");
        met = met && r.peakDrawCalls <= kDrawCallGoal && (tris == 0 || r.peakTriangles <= tris);
    }
    std::printf("budget %s\n", met ? "met" : "NOT met");
    std::printf("peak memory: %.1f MB\n", static_cast<double>(peakKilobytes()) / 1024.0);

    if (!shots.empty()) {
        storage::KeyValueStore store;
        storage::prefs::Bind(&store);
        storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);  // no tutorial detour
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
