// Full 61 s matches played headless by the autopilot, as the game runs them with --headless.
//
//   bench_match [MATCHES]   (default 3) prints, per match and over all, how many times faster
//                           than real time a match runs on one core, and the share of the frame
//                           spent in physics, in the game's components and in the rest (tweens,
//                           particles, UI, start-up of new objects, clean-up)
//
// The shares come from two probe components, one made before everything else and one moved
// behind the newest object, whose hooks bracket every other component's FixedUpdate, Update and
// LateUpdate. Between the last FixedUpdate and the next hook runs the physics step (contact
// callbacks of game components included); the routines between Update and LateUpdate are the
// game's timed routines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/flow/GameplayManager.h"
#include "game/progress/StoreKeys.h"
#include "game/scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

struct Shares {
    double game = 0.0;
    double physics = 0.0;
    double total = 0.0;
    double gameSeconds = 0.0;
};

// Where the frame is, as the probes see it.
struct Timeline {
    Shares* shares = nullptr;
    double mark = 0.0;
    bool afterFixedHooks = false;  // the physics step runs from here to the next hook
    void to(double t, bool gameSpan) {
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

void report(const char* what, const Shares& s) {
    const double rest = s.total - s.game - s.physics;
    std::printf(
        "%-9s %5.1f game s in %6.3f s: %6.0f x real time; physics %4.1f%%, game components %4.1f%%, rest "
        "%4.1f%%\n",
        what, s.gameSeconds, s.total, s.gameSeconds / s.total, 100.0 * s.physics / s.total,
        100.0 * s.game / s.total, 100.0 * rest / s.total);
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    engine::storage::KeyValueStore store;  // in memory
    engine::storage::prefs::Bind(&store);
    engine::storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);

    engine::core::Engine engine(engine::core::EngineSettings{7, 0.02f});
    engine.Service<engine::input::PointerInput>();
    engine.Service<engine::fx::Tweener>();
    engine.Service<engine::fx::ParticleService>();
    engine.Service<engine::ui::UiSystem>();
    engine.Service<engine::render::FrameDrawing>().drawableSize = {540, 960};
    engine::render::NullRenderer renderer;
    game::scenes::RegisterScenes(engine);

    auto& probeObject = engine.CreateObject("FirstProbe");
    engine.DontDestroyOnLoad(&probeObject);
    probeObject.AddComponent<FirstProbe>();
    auto& pilotObject = engine.CreateObject("Autopilot");
    engine.DontDestroyOnLoad(&pilotObject);
    pilotObject.AddComponent<game::autopilot::AutopilotRun>()->autoplay = true;

    Shares all;
    for (int m = 1; m <= matches; ++m) {
        game::foundation::GameConfig::Instance().SetIsInTutorial(false);
        engine.LoadSceneNow(game::foundation::kPlaySceneIndex);
        auto* flow = engine.FindObjectOfType<game::match::GameplayManager>();
        if (!flow) {
            std::fprintf(stderr, "no match flow in the match scene\n");
            return 1;
        }
        Shares shares;
        g_line.shares = &shares;
        engine::core::SceneObject* last = nullptr;
        std::size_t objectsSeen = 0;
        const double gameStart = engine.Time().time;
        while (!flow->IsGameEnd() && engine.Time().time - gameStart < 70.0) {
            // Keep the last probe behind the newest object (footballers and the ball appear at the
            // kick-off, power-ups later).
            if (engine.ObjectCount() != objectsSeen) {
                if (last) engine.Destroy(last);
                last = &engine.CreateObject("LastProbe");
                last->AddComponent<LastProbe>();
            }
            const double t0 = now();
            g_line.mark = t0;
            g_line.afterFixedHooks = false;
            engine.Tick(kFrame);
            renderer.Render(engine, {540, 960});
            const double t1 = now();
            g_line.to(t1, false);
            shares.total += t1 - t0;
            objectsSeen = engine.ObjectCount();
        }
        shares.gameSeconds = engine.Time().time - gameStart;
        char name[32];
        std::snprintf(name, sizeof name, "match %d", m);
        report(name, shares);
        all.game += shares.game;
        all.physics += shares.physics;
        all.total += shares.total;
        all.gameSeconds += shares.gameSeconds;
        if (last) engine.Destroy(last);
    }
    report("all", all);
    engine::storage::prefs::Bind(nullptr);
    return 0;
}
