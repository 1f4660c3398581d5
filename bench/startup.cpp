// Start-up time and peak memory of the game against bare programs, in the same run.
//
//   bench_startup [--runs N] [--quality low|medium|high]
//
// Windowed (SDL_VIDEODRIVER=offscreen unless set): bare_window (opens the same 540x960 GL ES 3.0
// window, clears, swaps once) against `pitchblock --scene menu --quit-after 0` (first frame, then
// quit), alternately, N times each (default 10); process start to exit, medians and their ratio.
// Headless: bare_store (opens SQLite, writes one row) against `pitchblock --headless --scene menu
// --quit-after 0`. Memory: peak resident memory of the menu (the same runs) and of one second of
// the match, against bare_window, and the size of the game's own meshes and images (built here
// the way the scenes build them, at the quality the game picks for this GPU).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/GlWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Run {
    double ms = 0.0;
    long peakKb = 0;
    bool ok = false;
};

Run runOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run r;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.peakKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Series {
    std::vector<double> ms, mb;
    int failed = 0;
    void add(const Run& r) {
        if (!r.ok) {
            ++failed;
            return;
        }
        ms.push_back(r.ms);
        mb.push_back(static_cast<double>(r.peakKb) / 1024.0);
    }
};

// Bytes of the meshes and images a scene holds (each counted once), as built on the CPU.
struct Content {
    std::size_t meshBytes = 0, imageBytes = 0;
    int meshes = 0, images = 0;
};

Content sceneContent(render::QualityLevel level, int sceneIndex) {
    storage::KeyValueStore store;
    storage::prefs::Bind(&store);
    storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);
    Content c;
    {
        core::Engine eng;
        eng.Service<render::Quality>().settings = render::SettingsFor(level);
        game::scenes::RegisterScenes(eng);
        eng.LoadSceneNow(sceneIndex);
        eng.Tick(1.0f / 60.0f);
        std::unordered_set<const void*> seen;
        auto image = [&](const render::BitmapPtr& img) {
            if (img && seen.insert(img.get()).second) {
                c.imageBytes += img->ByteSize();
                ++c.images;
            }
        };
        for (const auto* r : eng.Service<render::RenderWorld>().Renderers()) {
            if (r->mesh && seen.insert(r->mesh.get()).second) {
                c.meshBytes += r->mesh->vertices.size() * sizeof(render::Vertex) +
                               r->mesh->indices.size() * sizeof(r->mesh->indices[0]);
                ++c.meshes;
            }
            if (r->material) image(r->material->texture);
        }
        for (auto* o : eng.Objects()) {
            if (const auto* ui = o->GetComponent<ui::Image>()) image(ui->sprite);
        }
        if (const auto* font = render::Font::Shared()) image(font->Atlas());
    }
    storage::prefs::Bind(nullptr);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    std::string quality;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--quality") quality = argv[i + 1];
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string game = (here.parent_path() / "pitchblock").string();
    const std::string bareWindow = (here / "bare_window").string();
    const std::string bareStore = (here / "bare_store").string();
    for (const auto& p : {game, bareWindow, bareStore}) {
        if (!fs::exists(p)) {
            std::fprintf(stderr, "bench_startup: %s is missing; build the release preset first\n", p.c_str());
            return 1;
        }
    }
    const fs::path tmp = fs::temp_directory_path() / ("pitchblock-bench-startup-" + std::to_string(getpid()));
    const std::string gameDir = (tmp / "game").string(), bareDir = (tmp / "bare").string();
    fs::create_directories(gameDir);
    fs::create_directories(bareDir);

    // The level the game will pick here, for the content sizes (and passed on when given).
    render::QualityLevel level = render::QualityLevel::High;
    if (auto q = render::ParseQuality(quality)) {
        level = *q;
    } else {
        render::WindowSettings ws;
        ws.visible = false;
        if (auto w = render::GlWindow::Create(ws, nullptr))
            level = render::ChooseQuality(w->DrawableSize(), w->GlRenderer());
    }
    std::vector<std::string> menu = {game, "--data-dir", gameDir, "--scene", "menu", "--quit-after", "0"};
    std::vector<std::string> headless = menu;
    headless.push_back("--headless");
    std::vector<std::string> match = {game, "--data-dir", gameDir, "--scene", "match", "--quit-after", "1"};
    if (!quality.empty()) {
        for (auto* a : {&menu, &match}) {
            a->push_back("--quality");
            a->push_back(quality);
        }
    }
    // Warm-up: page cache, the game's first-start store, the driver's shader cache.
    runOnce(menu);
    runOnce({bareWindow});
    runOnce(headless);
    runOnce({bareStore, bareDir});

    Series bareW, gameW, bareH, gameH, gameM;
    for (int i = 0; i < runs; ++i) {
        bareW.add(runOnce({bareWindow}));
        gameW.add(runOnce(menu));
    }
    for (int i = 0; i < runs; ++i) {
        bareH.add(runOnce({bareStore, bareDir}));
        gameH.add(runOnce(headless));
    }
    const int matchRuns = std::max(1, runs / 3);
    for (int i = 0; i < matchRuns; ++i) gameM.add(runOnce(match));
    fs::remove_all(tmp);

    std::printf("start-up, process start to exit, median of %d runs each (quality %s)\n", runs,
                quality.empty() ? "as the game picks" : quality.c_str());
    const double bw = median(bareW.ms), gw = median(gameW.ms), bh = median(bareH.ms), gh = median(gameH.ms);
    std::printf("  windowed: bare window %.1f ms, game menu first frame %.1f ms, ratio %.2f (goal <= 1.5)\n",
                bw, gw, bw > 0 ? gw / bw : 0.0);
    std::printf("  headless: bare SQLite row %.1f ms, game headless menu %.1f ms, ratio %.2f\n", bh, gh,
                bh > 0 ? gh / bh : 0.0);
    const Content menuC = sceneContent(level, game::foundation::kMenuSceneIndex);
    const Content matchC = sceneContent(level, game::foundation::kPlaySceneIndex);
    const double mib = 1024.0 * 1024.0;
    const double bareMb = median(bareW.mb);
    auto memLine = [&](const char* name, const Series& s, const Content& c) {
        const double own = static_cast<double>(c.meshBytes + c.imageBytes) / mib;
        const double goal = 1.5 * bareMb + own;
        std::printf(
            "  %s: peak %.1f MiB, %.2f x bare; own content %.1f MiB (%d meshes %.1f MiB, %d images %.1f MiB);"
            " goal <= %.1f MiB\n",
            name, median(s.mb), bareMb > 0 ? median(s.mb) / bareMb : 0.0, own, c.meshes,
            static_cast<double>(c.meshBytes) / mib, c.images, static_cast<double>(c.imageBytes) / mib, goal);
    };
    std::printf("peak resident memory (quality %s for the content sizes)\n", render::QualityName(level));
    std::printf("  bare window: %.1f MiB\n", bareMb);
    memLine("menu", gameW, menuC);
    memLine("match, 1 s", gameM, matchC);
    std::printf("  headless menu: %.1f MiB (bare SQLite row %.1f MiB)\n", median(gameH.mb), median(bareH.mb));
    const int failed = bareW.failed + gameW.failed + bareH.failed + gameH.failed + gameM.failed;
    if (failed) std::printf("%d runs failed\n", failed);
    return failed ? 1 : 0;
}
