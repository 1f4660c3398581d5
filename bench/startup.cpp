// Start-up time and peak memory of the game against bare programs, in the same run.
//
//   bench_startup [--runs N] [--quality low|medium|high] [--match-runs M]
//
// Windowed (SDL_VIDEODRIVER=offscreen unless set), alternately N times each (default 10), medians:
// `pitchblock --scene menu --quit-after 0` against bare_window (the same 540x960 GL ES 3.0 window,
// cleared, swapped once) and bare_frame (the same window drawing a frame like the game's first: the
// game's shader programs from kept driver binaries, the triangles and draw calls the game's first
// frame had, its MSAA and shadow map). Two figures from process start on the steady clock, as each
// program reports them: the set-up before the first draw, and the first presented frame (the first
// swap); exit is left out. Headless: bare_store (opens SQLite the game's way and reads the
// first-start flag; like the game's start it syncs nothing once the flag is stored) against
// `pitchblock --headless --scene menu --quit-after 0`, process start to exit. Memory: peak resident
// memory of the menu (the same runs) and of a whole windowed match the autopilot plays from the menu
// with a full board against league 15 (M runs, default 1), against bare_window, and the size of the
// game's own meshes and images (built here the way the scenes build them, at the quality the game
// picks for this GPU).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "LineUps.h"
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
#include "game/progress/UserStats.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Run {
    double ms = 0.0;                        // process start to exit
    double setupMs = -1.0, frameMs = -1.0;  // to the end of set-up and to the first swap; -1: not told
    long peakKb = 0;  // as the program reports it: from outside, its parent's pages would count
    bool ok = false;
    std::string output;
};

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the program printed (standard output and errors) is kept for its marks.
Run runOnce(const std::vector<std::string>& args, const fs::path& outputFile) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const double t0 = steadySeconds();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    Run r;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return r;
    r.ms = (steadySeconds() - t0) * 1000.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    const auto peak = r.output.rfind("peak resident memory ");
    long kib = 0;
    if (peak != std::string::npos &&
        std::sscanf(r.output.c_str() + peak, "peak resident memory %ld KiB", &kib) == 1)
        r.peakKb = kib;
    else
        r.ok = false;  // every program here reports it
    double setup = 0.0, presented = 0.0;
    const auto at = r.output.find("set-up done at steady");
    if (at != std::string::npos &&
        std::sscanf(r.output.c_str() + at, "set-up done at steady %lf s, presented at steady %lf s", &setup,
                    &presented) == 2) {
        r.setupMs = (setup - t0) * 1000.0;
        r.frameMs = (presented - t0) * 1000.0;
    }
    return r;
}

// The game's first frame as it logs it.
struct FirstFrame {
    int drawCalls = 0, triangles = 0, msaa = 0, shadowMap = 0;
};

std::optional<FirstFrame> firstFrameOf(const Run& r) {
    const auto at = r.output.find("presented at steady");
    if (at == std::string::npos) return std::nullopt;
    FirstFrame f;
    double presented = 0.0;
    if (std::sscanf(r.output.c_str() + at,
                    "presented at steady %lf s; %d draw calls, %d triangles, %dx MSAA, shadow map %d",
                    &presented, &f.drawCalls, &f.triangles, &f.msaa, &f.shadowMap) != 5)
        return std::nullopt;
    return f;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Series {
    std::vector<double> ms, setupMs, frameMs, mb;
    int failed = 0;
    void add(const Run& r, bool marks) {
        if (!r.ok || (marks && r.frameMs < 0.0)) {
            ++failed;
            return;
        }
        ms.push_back(r.ms);
        setupMs.push_back(r.setupMs);
        frameMs.push_back(r.frameMs);
        mb.push_back(static_cast<double>(r.peakKb) / 1024.0);
    }
};

// Bytes of the meshes and images a scene holds (each counted once), as built on the CPU.
struct Content {
    std::size_t meshBytes = 0, imageBytes = 0;
    int meshes = 0, images = 0;
};

Content sceneContent(render::QualityLevel level, int sceneIndex, const std::string& record) {
    storage::KeyValueStore store;
    storage::prefs::Bind(&store);
    storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);
    if (!record.empty()) game::progress::UserStats::Instance().FromJSON(record);
    Content c;
    {
        core::Engine eng;
        eng.Service<render::Quality>().settings = render::SettingsFor(level);
        game::scenes::RegisterScenes(eng);
        eng.LoadSceneNow(sceneIndex);
        // Past the kick-off, when the footballers and the ball are on the pitch.
        for (int i = 0; i < 120; ++i) eng.Tick(1.0f / 60.0f);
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
    game::progress::UserStats::Instance().ResetToStart();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10, matchRuns = 1;
    std::string quality;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--match-runs") matchRuns = std::max(0, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--quality") quality = argv[i + 1];
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string game = (here.parent_path() / "pitchblock").string();
    const std::string bareWindow = (here / "bare_window").string();
    const std::string bareFrame = (here / "bare_frame").string();
    const std::string bareStore = (here / "bare_store").string();
    for (const auto& p : {game, bareWindow, bareFrame, bareStore}) {
        if (!fs::exists(p)) {
            std::fprintf(stderr, "bench_startup: %s is missing; build the bench preset first\n", p.c_str());
            return 1;
        }
    }
    const fs::path tmp = fs::temp_directory_path() / ("pitchblock-bench-startup-" + std::to_string(getpid()));
    const std::string gameDir = (tmp / "game").string(), bareDir = (tmp / "bare").string(),
                      matchDir = (tmp / "match").string();
    for (const auto& d : {gameDir, bareDir, matchDir}) fs::create_directories(d);
    const fs::path output = tmp / "output.txt";
    {
        // The heaviest match's record, stored as a saved game holds it.
        storage::KeyValueStore store(fs::path(matchDir) / "progress.db");
        const auto full = bench_lineups::FullBoard();
        store.SetInt(game::progress::StoreKeys::FirstTime, 1);
        store.SetString(game::progress::SaveService::userStatsKey, full.record, true);
    }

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
    std::vector<std::string> match = {game,        "--data-dir", matchDir, "--autoplay",
                                      "--matches", "1",          "--seed", "7"};
    if (!quality.empty()) {
        for (auto* a : {&menu, &match}) {
            a->push_back("--quality");
            a->push_back(quality);
        }
    }
    // Warm-up: page cache, the game's first-start store, the driver's binaries of both programs.
    const Run first = runOnce(menu, output);
    const auto frame = firstFrameOf(runOnce(menu, output));
    if (!first.ok || !frame) {
        std::fprintf(stderr, "bench_startup: the game's first frame was not reported:\n%s",
                     first.output.c_str());
        return 1;
    }
    const std::vector<std::string> bareFrameArgs = {bareFrame,
                                                    bareDir,
                                                    std::to_string(frame->triangles),
                                                    std::to_string(frame->drawCalls),
                                                    std::to_string(frame->msaa),
                                                    std::to_string(frame->shadowMap)};
    runOnce({bareWindow}, output);
    runOnce(bareFrameArgs, output);
    runOnce(headless, output);
    runOnce({bareStore, bareDir}, output);

    Series bareW, bareF, gameW, bareH, gameH, gameM;
    for (int i = 0; i < runs; ++i) {
        bareW.add(runOnce({bareWindow}, output), true);
        bareF.add(runOnce(bareFrameArgs, output), true);
        gameW.add(runOnce(menu, output), true);
    }
    for (int i = 0; i < runs; ++i) {
        bareH.add(runOnce({bareStore, bareDir}, output), false);
        gameH.add(runOnce(headless, output), false);
    }
    for (int i = 0; i < matchRuns; ++i) gameM.add(runOnce(match, output), false);
    fs::remove_all(tmp);

    std::printf(
        "start-up, median of %d runs each (quality %s; the game's first frame: %d draw calls, %d "
        "triangles, %dx MSAA, shadow map %d)\n",
        runs, quality.empty() ? "as the game picks" : quality.c_str(), frame->drawCalls, frame->triangles,
        frame->msaa, frame->shadowMap);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double bwS = median(bareW.setupMs), bwF = median(bareW.frameMs), bfS = median(bareF.setupMs),
                 bfF = median(bareF.frameMs), gS = median(gameW.setupMs), gF = median(gameW.frameMs);
    std::printf("  windowed, process start to   set-up done  first frame presented\n");
    std::printf("    bare window               %9.1f ms %9.1f ms\n", bwS, bwF);
    std::printf("    bare frame like the game's %8.1f ms %9.1f ms\n", bfS, bfF);
    std::printf("    game menu                 %9.1f ms %9.1f ms\n", gS, gF);
    std::printf("  first frame: %.2f x the bare frame (goal <= 1.2), %.2f x the bare window\n",
                ratio(gF, bfF), ratio(gF, bwF));
    std::printf("  set-up before the first draw: %.2f x the bare window's (goal <= 1.3)\n", ratio(gS, bwS));
    std::printf("  process start to exit: bare window %.1f ms, bare frame %.1f ms, game menu %.1f ms\n",
                median(bareW.ms), median(bareF.ms), median(gameW.ms));
    const double bh = median(bareH.ms), gh = median(gameH.ms);
    std::printf(
        "  headless, start to exit: bare SQLite read %.1f ms, game headless menu %.1f ms, ratio %.2f\n", bh,
        gh, ratio(gh, bh));
    const Content menuC = sceneContent(level, game::foundation::kMenuSceneIndex, {});
    const Content matchC =
        sceneContent(level, game::foundation::kPlaySceneIndex, bench_lineups::FullBoard().record);
    const double mib = 1024.0 * 1024.0;
    const double bareMb = median(bareW.mb);
    auto memLine = [&](const char* name, const Series& s, const Content& c) {
        const double own = static_cast<double>(c.meshBytes + c.imageBytes) / mib;
        const double goal = 1.5 * bareMb + own;
        std::printf(
            "  %s: peak %.1f MiB, %.2f x bare; own content %.1f MiB (%d meshes %.1f MiB, %d images %.1f MiB);"
            " goal <= %.1f MiB\n",
            name, median(s.mb), ratio(median(s.mb), bareMb), own, c.meshes,
            static_cast<double>(c.meshBytes) / mib, c.images, static_cast<double>(c.imageBytes) / mib, goal);
    };
    std::printf("peak resident memory (quality %s for the content sizes)\n", render::QualityName(level));
    std::printf("  bare window: %.1f MiB\n", bareMb);
    memLine("menu", gameW, menuC);
    if (matchRuns > 0) memLine("whole match, full board vs league 15", gameM, matchC);
    std::printf("  headless menu: %.1f MiB (bare SQLite read %.1f MiB)\n", median(gameH.mb),
                median(bareH.mb));
    const int failed =
        bareW.failed + bareF.failed + gameW.failed + bareH.failed + gameH.failed + gameM.failed;
    if (failed) std::printf("%d runs failed\n", failed);
    return failed ? 1 : 0;
}
