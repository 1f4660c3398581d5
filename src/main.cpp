/*
 * Reads the command line, runs the app and starts the game. Wrong options, a version request and a
 * help request each end before an App is made. Otherwise App::Run receives the scene registration
 * and a start function, which creates the optional helper objects and then loads the first scene.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/SafeArea.h"
#include "game/autopilot/AutopilotOptions.h"
#include "game/autopilot/AutopilotRun.h"
#include "game/foundation/GUI_FPS.h"
#include "game/foundation/GameIdentity.h"
#include "game/scenes/Scenes.h"

#ifdef __ANDROID__
#include <jni.h>

// PitchblockActivity reports the window's insets (the cutout, the system bars, the gesture bar)
// here, on its UI thread, whenever they change.
extern "C" JNIEXPORT void JNICALL Java_org_pitchblock_game_PitchblockActivity_nativeSetSafeInsets(
    JNIEnv*, jclass, jint top, jint bottom, jint left, jint right) {
    // The Java side finds this function by its exported name, which spells out package, class and
    // method, so a rename has to be made on both sides.
    engine::app::SetPlatformSafeInsets({top, bottom, left, right});
}
#endif

int main(int argc, char** argv) {
    const engine::app::AppIdentity identity = game::foundation::GameIdentity();
    game::autopilot::AutopilotOptions pilot;
    const auto gameOptions = game::autopilot::AutopilotCommandLine(pilot);
    // Skips the program's own name in argv[0].
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = engine::app::ParseOptions(args, gameOptions);
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n%s", identity.program.c_str(), parsed.error.c_str(),
                     engine::app::UsageText(identity.program, gameOptions).c_str());
        // Errors go to stderr with status 2, while requested help goes to stdout with status 0.
        return 2;
    }
    if (parsed.options->showVersion) {
        std::printf("%s %s\n", identity.program.c_str(), PITCHBLOCK_VERSION);
        return 0;
    }
    if (parsed.options->showHelp) {
        std::fputs(engine::app::UsageText(identity.program, gameOptions).c_str(), stdout);
        return 0;
    }
    engine::app::App app(identity, *parsed.options);
    const engine::app::AppOptions options = *parsed.options;
    const int status =
        app.Run(game::scenes::RegisterScenes, [&](engine::core::Engine& engine, int chosenScene) {
            if (pilot.Wanted()) {
                auto& pilotObject = engine.CreateObject("Autopilot");
                // The helpers are made before the first scene loads and have to survive that load
                // and later ones.
                engine.DontDestroyOnLoad(&pilotObject);
                auto* run = pilotObject.AddComponent<game::autopilot::AutopilotRun>();
                run->autoplay = pilot.autoplay;
                run->matches = pilot.matches;
            }
            if (options.showFps) {
                auto& fps = engine.CreateObject("FpsLabel");
                engine.DontDestroyOnLoad(&fps);
                fps.AddComponent<game::foundation::GUI_FPS>();
            }
            // Comes last, so the autopilot and the frame rate label already exist when the first
            // scene is loaded.
            game::scenes::StartGame(engine, chosenScene);
        });
#ifdef __ANDROID__
    return app.Finish(status);  // the activity outlives its main: return, never end the process
#else
    app.Exit(status);
#endif
}
