#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/StoreKeys.h"
#include "game/scenes/Scenes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = engine::app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pitchblock: %s\n%s", parsed.error.c_str(), engine::app::UsageText().c_str());
        return 2;
    }
    if (parsed.options->showHelp) {
        std::fputs(engine::app::UsageText().c_str(), stdout);
        return 0;
    }
    engine::app::App app(*parsed.options);
    const std::string startScene = parsed.options->scene;
    const engine::app::AppOptions options = *parsed.options;
    return app.Run([&](engine::core::Engine& engine) {
        namespace prefs = engine::storage::prefs;
        // Asking for the menu means the menu: the first start's jump into the tutorial is skipped.
        if (startScene == "menu" && prefs::GetInt(game::progress::StoreKeys::FirstTime, 0) == 0) {
            prefs::SetInt(game::progress::StoreKeys::FirstTime, 1);
            engine::core::log::Info("--scene menu: first-start tutorial skipped");
        }
        game::scenes::RegisterScenes(engine);
        if (options.autoplay || options.matches) {
            auto& pilot = engine.CreateObject("Autopilot");
            engine.DontDestroyOnLoad(&pilot);
            auto* run = pilot.AddComponent<game::autopilot::AutopilotRun>();
            run->autoplay = options.autoplay;
            run->matches = options.matches;
        }
        engine.LoadSceneNow(startScene == "match" ? game::foundation::kPlaySceneIndex
                                                  : game::foundation::kMenuSceneIndex);
    });
}
