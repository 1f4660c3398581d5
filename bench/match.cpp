// Full 61 s matches played headless by the autopilot, as `pitchblock --headless --autoplay` runs them,
// from the lightest line-up to the heaviest the game can have.
//
//   bench_match [MATCHES [LINE-UP]]
//                           (default 3 per line-up; LINE-UP one of starting, "10 vs 2", full) prints, per
//                           line-up, how many times faster than real time a match runs on one core, and the
//                           share of the frame spent in physics, in the game's components and in the rest
//                           (tweens, particles, UI, start-up of new objects, clean-up)
//
// Line-ups (stored as a saved game holds them, then played from the menu): the starting record, 10
// level-5 footballers against league 2, and a full board of level-5 footballers against league 15.
// Each match is a fresh run (store, singletons, engine) seeded 7, 8, 9, ...; only the frames of the
// match itself, kick-off to the final whistle, are timed.
//
// The shares come from two probe components, one made before everything else and one moved
// behind the newest object, whose hooks bracket every other component's FixedUpdate, Update and
// LateUpdate. Between the last FixedUpdate and the next hook runs the physics step (contact
// callbacks of game components included); the routines between Update and LateUpdate are the
// game's timed routines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "LineUps.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/ScenesManager.h"
#include "game/foundation/SingletonResets.h"
#include "game/match/flow/GameplayManager.h"
#include "game/scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

struct Shares {
    double game = 0.0;
    double physics = 0.0;
    double total = 0.0;
    double gameSeconds = 0.0;
    void add(const Shares& o) {
        game += o.game;
        physics += o.physics;
        total += o.total;
        gameSeconds += o.gameSeconds;
    }
};

// Where the frame is, as the probes see it.
struct Timeline {
    Shares* shares = nullptr;
    double mark = 0.0;
    bool afterFixedHooks = false;  // the physics step runs from here to the next hook
    void to(double t, bool gameSpan) {
        if (!shares) return;
        if (gameSpan)
            shares->game += t - mark;
        else if (afterFixedHooks)
            shares->physics += t - mark;
        mark = t;
    }
};
Timeline g_line;

class FirstProbe : public engine::core::Component {
public:
    void FixedUpdate() override {
        g_line.to(now(), false);
        g_line.afterFixedHooks = false;
    }
    void Update() override {
        g_line.to(now(), false);
        g_line.afterFixedHooks = false;
    }
    void LateUpdate() override { g_line.to(now(), true); }  // the routines since the last Update
};

class LastProbe : public engine::core::Component {
public:
    void FixedUpdate() override {
        g_line.to(now(), true);
        g_line.afterFixedHooks = true;
    }
    void Update() override { g_line.to(now(), true); }
    void LateUpdate() override { g_line.to(now(), true); }
};

constexpr float kFrame = 1.0f / 60.0f;  // the headless app's frame
constexpr double kSpeedGoal = 300.0;
constexpr double kGameShareGoal = 20.0;

void report(const char* what, const Shares& s, bool goals) {
    const double rest = s.total - s.game - s.physics;
    const double speed = s.gameSeconds / s.total, game = 100.0 * s.game / s.total;
    std::printf("%-9s %6.1f game s in %6.3f s: %5.0f x real time", what, s.gameSeconds, s.total, speed);
    if (goals) std::printf(" (goal >= %.0f: %.2f)", kSpeedGoal, speed / kSpeedGoal);
    std::printf("; physics %4.1f%%, game components %4.1f%%", 100.0 * s.physics / s.total, game);
    if (goals) std::printf(" (goal <= %.0f%%: %.2f)", kGameShareGoal, game / kGameShareGoal);
    std::printf(", rest %4.1f%%\n", 100.0 * rest / s.total);
}

// One match from a fresh start with `lineUp` stored; false when no match was played.
bool playMatch(const bench_lineups::LineUp& lineUp, std::uint64_t seed, Shares& shares) {
    game::foundation::SingletonResets::ResetAll();
    engine::storage::KeyValueStore store;  // in memory
    engine::storage::prefs::Bind(&store);
    bench_lineups::Store(store, lineUp);
    bool played = false;
    {
        // As the headless app sets it up.
        engine::core::Engine engine(engine::core::EngineSettings{seed, 0.02f});
        bench_lineups::SetUpLikeTheHeadlessApp(engine);
        engine::render::NullRenderer renderer;
        engine.Service<engine::render::FrameRenderer>().renderer = &renderer;
        game::scenes::RegisterScenes(engine);

        auto& probeObject = engine.CreateObject("FirstProbe");
        engine.DontDestroyOnLoad(&probeObject);
        probeObject.AddComponent<FirstProbe>();
        auto& pilotObject = engine.CreateObject("Autopilot");
        engine.DontDestroyOnLoad(&pilotObject);
        pilotObject.AddComponent<game::autopilot::AutopilotRun>()->autoplay = true;
        game::scenes::StartGame(engine, -1);

        // The menu until the autopilot has pressed Play and the match is up.
        game::match::GameplayManager* flow = nullptr;
        for (int i = 0; i < 60 * 30 && !flow; ++i) {
            engine.Tick(kFrame);
            if (!engine.HasPendingSceneLoad()) flow = engine.FindObjectOfType<game::match::GameplayManager>();
        }
        if (flow) {
            g_line.shares = &shares;
            engine::core::SceneObject* last = nullptr;
            std::size_t objectsSeen = 0;
            const double gameStart = engine.Time().time;
            while (!flow->IsGameEnd() && engine.Time().time - gameStart < 70.0) {
                // Keep the last probe behind the newest object (footballers and the ball appear
                // at the kick-off, power-ups later).
                if (engine.ObjectCount() != objectsSeen) {
                    if (last) engine.Destroy(last);
                    last = &engine.CreateObject("LastProbe");
                    last->AddComponent<LastProbe>();
                }
                const double t0 = now();
                g_line.mark = t0;
                g_line.afterFixedHooks = false;
                engine.Tick(kFrame);
                const double t1 = now();
                g_line.to(t1, false);
                shares.total += t1 - t0;
                objectsSeen = engine.ObjectCount();
            }
            g_line.shares = nullptr;
            shares.gameSeconds = engine.Time().time - gameStart;
            played = true;
        }
        engine.Service<engine::render::FrameRenderer>().renderer = nullptr;
    }
    engine::storage::prefs::Bind(nullptr);
    game::foundation::SingletonResets::ResetAll();
    return played;
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("headless matches played by the autopilot, one core, %d per line-up (seeds 7..%d)\n", matches,
                6 + matches);
    for (const auto& lineUp : bench_lineups::All()) {
        if (argc > 2 && lineUp.name != std::string(argv[2])) continue;
        std::printf("%s: %s\n", lineUp.name, lineUp.label);
        Shares all;
        for (int m = 0; m < matches; ++m) {
            Shares shares;
            if (!playMatch(lineUp, static_cast<std::uint64_t>(7 + m), shares)) {
                std::fprintf(stderr, "bench_match: %s: no match was started from the menu\n", lineUp.name);
                return 1;
            }
            char name[32];
            std::snprintf(name, sizeof name, "  match %d", m + 1);
            report(name, shares, false);
            all.add(shares);
        }
        report("  all", all, true);
    }
    return 0;
}
