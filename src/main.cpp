#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GUI_FPS.h"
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
    const engine::app::AppOptions options = *parsed.options;
    const int status =
        app.Run(game::scenes::RegisterScenes, [&](engine::core::Engine& engine, int chosenScene) {
            if (options.autoplay || options.matches) {
                auto& pilot = engine.CreateObject("Autopilot");
                engine.DontDestroyOnLoad(&pilot);
                auto* run = pilot.AddComponent<game::autopilot::AutopilotRun>();
                run->autoplay = options.autoplay;
                run->matches = options.matches;
            }
            if (options.showFps) {
                auto& fps = engine.CreateObject("FpsLabel");
                engine.DontDestroyOnLoad(&fps);
                fps.AddComponent<game::foundation::GUI_FPS>();
            }
            game::scenes::StartGame(engine, chosenScene);
        });
#ifdef __ANDROID__
    return app.Finish(status);  // the activity outlives its main: return, never end the process
#else
    app.Exit(status);
#endif
}
