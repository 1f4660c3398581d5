// How play goes over many seeded headless matches at league 1, with the autopilot on the player's
// side: balls that left the pitch, nudged stuck balls, restarts, results, and the share of each
// side's goals that came soon after a (re)start.
//
//   bench_match_play [MATCHES [SEED [log]]]   (default 200 matches from seed 1; match m uses seed
//                                             SEED + m; "log" shows the game's warnings)
//
// Everything it prints comes from the game's own diagnostic counters (MatchDiagnostics); the
// autopilot plays through touches alone.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LineUps.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/FrameDrawing.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/flow/GameplayManager.h"
#include "game/match/flow/MatchDiagnostics.h"
#include "game/progress/StoreKeys.h"
#include "game/scenes/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the headless app's frame

double share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 1;
    engine::storage::KeyValueStore store;  // in memory: every match is at league 1
    engine::storage::prefs::Bind(&store);
    engine::storage::prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);
    // The counters say what the warnings say; "log" as a third argument shows them as they come.
    const bool showLog = argc > 3 && std::string(argv[3]) == "log";
    if (!showLog) engine::core::log::Logger()->set_level(spdlog::level::err);

    engine::core::Engine engine(engine::core::EngineSettings{static_cast<std::uint64_t>(seed), 0.02f});
    bench_lineups::SetUpLikeTheHeadlessApp(engine);
    game::scenes::RegisterScenes(engine);

    auto& pilotObject = engine.CreateObject("Autopilot");
    engine.DontDestroyOnLoad(&pilotObject);
    pilotObject.AddComponent<game::autopilot::AutopilotRun>()->autoplay = true;

    const auto& d = game::match::MatchDiagnostics::Instance();
    for (int m = 1; m <= matches; ++m) {
        engine.GetRandom().Seed(static_cast<std::uint64_t>(seed + m));
        game::foundation::GameConfig::Instance().SetIsInTutorial(false);
        engine.LoadSceneNow(game::foundation::kPlaySceneIndex);
        auto* flow = engine.FindObjectOfType<game::match::GameplayManager>();
        if (!flow) {
            std::fprintf(stderr, "no match flow in the match scene\n");
            return 1;
        }
        const double start = engine.Time().time;
        auto& drawing = engine.Service<engine::render::FrameDrawing>();
        while (!flow->IsGameEnd() && engine.Time().time - start < 70.0) {
            engine.Tick(kFrame);
            drawing.Clear();  // nothing draws: what a frame would draw must not pile up
        }
        if (m % 50 == 0) std::fprintf(stderr, "%d matches\n", m);
    }

    using D = game::match::MatchDiagnostics;
    const int n = d.matches;
    std::printf("matches %d (seeds %d..%d), league 1\n", n, seed + 1, seed + matches);
    std::printf("results: %d wins, %d draws, %d losses\n", d.results[0], d.results[1], d.results[2]);
    std::printf("goals: player %d (%.2f a match), computer %d (%.2f a match)\n", d.goals[D::Player],
                n ? 1.0 * d.goals[D::Player] / n : 0.0, d.goals[D::Computer],
                n ? 1.0 * d.goals[D::Computer] / n : 0.0);
    std::printf("balls lost (escapes): %d (%.3f a match)\n", d.ballsLost, n ? 1.0 * d.ballsLost / n : 0.0);
    std::printf("stuck balls nudged: %d (%.3f a match)\n", d.stuckNudges, n ? 1.0 * d.stuckNudges / n : 0.0);
    std::printf("restarts: %d kick-offs, %d after a lost ball\n", d.kickOffs, d.ballsLost);
    for (int side : {D::Player, D::Computer}) {
        std::printf("%-8s goals within %.0f s of a restart: %5.1f%%, within %.0f s: %5.1f%%\n",
                    side == D::Player ? "player" : "computer", D::kVerySoonAfterRestart,
                    share(d.goalsVerySoonAfterRestart[side], d.goals[side]), D::kSoonAfterRestart,
                    share(d.goalsSoonAfterRestart[side], d.goals[side]));
    }
    engine::storage::prefs::Bind(nullptr);
    return 0;
}
