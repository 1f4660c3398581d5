/*
 * Runs the real app loop over one empty scene for a test. The scene is listed first, then loaded,
 * then filled by the test's `build`, and last comes a driver component whose Update calls the
 * test's `frame`. When `frame` returns false the driver asks the app to quit.
 */
#include "support/AppFrames.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace testing_support {

namespace {
class FrameDriver : public engine::core::Component {
public:
    std::function<bool(engine::core::Engine&, int)> frame;
    int n = 0;
    bool done = false;
    void Update() override {
        // `n` goes up before the call, so the first frame is told 1. `done` keeps `frame` from
        // being called again should another Update come after the quit request.
        if (!done && !frame(GetEngine(), ++n)) {
            done = true;
            engine::app::App::RequestQuit();
        }
    }
};
}  // namespace

engine::app::AppIdentity TestAppIdentity() {
    engine::app::AppIdentity identity;
    identity.title = identity.program = "lifecycle-test";
    identity.organisation = identity.folder = identity.fallbackFolder = "lifecycle-test";
    identity.logFile = "test.log";
    identity.lockFile = "test.lock";
    identity.storeFile = "progress.db";
    identity.analyticsFile = "events.jsonl";
    return identity;
}

int RunAppFrames(engine::app::AppOptions options, const std::function<void(engine::core::Engine&)>& build,
                 const std::function<bool(engine::core::Engine&, int)>& frame) {
    engine::app::App game(TestAppIdentity(), std::move(options));
    return game.Run(
        [](engine::core::Engine& e) {
            e.SetSceneList({{"Empty", [](engine::core::Scene&) {}}});
        },
        [&](engine::core::Engine& e, int) {
            e.LoadSceneNow(0);
            build(e);
            // Added after `build`, so whatever the test creates is there before the first `frame`
            // call.
            e.CreateObject("Driver").AddComponent<FrameDriver>()->frame = frame;
        });
}

}  // namespace testing_support
