#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/app/AppIdentity.h"
#include "engine/app/AppOptions.h"
#include "engine/app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"

#ifdef __ANDROID__
// The program's main becomes SDL_main, which SDL's Java activity calls.
#include <SDL_main.h>
#endif

namespace engine::render {
class GlWindow;
class Renderer;
}  // namespace engine::render
namespace engine::services {
class JsonLinesFileSink;
}  // namespace engine::services

namespace engine::app {

// Exit statuses of a run besides 0 (documented in the README).
constexpr int kExitUsage = 2;            // bad options, an unusable --data-dir, an unknown --scene
constexpr int kExitFolderInUse = 3;      // another game holds the data folder
constexpr int kExitProgressNotKept = 4;  // the run ended with progress that could not be saved
constexpr int kExitNoScreenshot = 5;     // --screenshot could not be written
constexpr int kExitNoDisplay = 6;        // no usable display (and no --headless)

// Headless runs advance real time by this much per simulated frame.
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// The main loop: a window (or none), the engine, the store, the log.
//
// A window draws every frame with the GL renderer; headless runs use the null renderer (no GL).
// --screenshot writes the last drawn frame when the run ends. The window opens before the first
// scene is built, so the quality level (from the screen and the GPU) is known to its builders; every
// run draws at least one frame, so --quit-after 0 shows the first frame and quits.
//
// Quitting (the --quit-after limit, closing the window, SIGINT/SIGTERM/SIGHUP) sends the app-quit hooks
// before anything is torn down, so progress is written. Going to the background sends
// app-paused(true), coming back app-paused(false), and pauses the sound. A windowed run starts the
// sound after its first frame (a headless one never does); Exit fades it out. Exit then ends the process
// without tearing the rest down piece by piece.
class LifecycleWatch;

class App {
public:
    App(AppIdentity identity, AppOptions options);
    ~App();

    // `registerGame` gives the engine the game's scene list (and whatever else the game registers)
    // before a window opens. `start` loads the first scene once the window and quality are set;
    // `chosenScene` is the scene --scene named, -1 when none was asked for. Without a usable data
    // folder nothing runs: 2 when the folder given by --data-dir cannot be used, 3 when another game
    // holds it. A --scene name that is not in the list ends the run with 2 before anything opens.
    using Start = std::function<void(core::Engine&, int chosenScene)>;
    int Run(const std::function<void(core::Engine&)>& registerGame, const Start& start);

    // Ends the process with `status` once Run is over. What must outlive the run is finished first:
    // the app-quit hooks, the analytics file, the store (its writer joined, the last write synced,
    // the file closed), the log and printed output. The rest (scene, physics world, GL context and
    // the driver's threads, heaps, static objects) is left to the system, which reclaims it at
    // once; destroying it piece by piece cost more than the first frame's set-up of a quick start.
    // Leak-checking builds run their leak check here, as they would at a normal exit. A status of 0
    // becomes kExitProgressNotKept when the store could not keep everything.
    [[noreturn]] void Exit(int status);
    // What Exit finishes, without ending the process: a phone's app returns from its main.
    int Finish(int status);

    core::Engine& GetEngine() { return *_engine; }
    const AppIdentity& Identity() const { return _identity; }
    const AppOptions& Options() const { return _options; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    // Asks the loop to end after the current frame (safe from a signal handler).
    static void RequestQuit();

private:
    bool shouldQuit() const;
    using Setup = std::function<void(core::Engine&)>;
    int runHeadless(const Setup& setup);
    int runWindowed(const Setup& setup);
    void setQuality(const glm::ivec2& drawableSize, const std::string& glRenderer);
    void quit();
    void setPaused(bool paused);
    static float pixelsPerDp(const render::GlWindow& window);
    // --insets when given, else what the platform reports now.
    void applySafeInsets();
    void watchLifecycle();
    void flushStore();
    void countFrame(int drawCalls);
    void reportFrames() const;
    // A line on the console, after the program's name.
    void say(const std::string& message) const;

    AppIdentity _identity;
    AppOptions _options;
    std::filesystem::path _dataDir;
    std::unique_ptr<DataFolder> _folder;
    int _startStatus = 0;
    std::unique_ptr<storage::KeyValueStore> _store;
    std::unique_ptr<core::Engine> _engine;
    std::shared_ptr<services::JsonLinesFileSink> _analytics;
    // Kept from the windowed run until Exit (or the destructor, which tears them down in order).
    std::unique_ptr<render::Renderer> _renderer;
    std::unique_ptr<render::GlWindow> _window;
    // Held for each frame (and the scene's set-up); the lifecycle handlers wait for it.
    std::recursive_mutex _frameLock;
    std::unique_ptr<LifecycleWatch> _lifecycle;
    bool _sdlStarted = false;
    bool _paused = false;
    bool _quitSent = false;
    std::int64_t _framesDrawn = 0;
    std::int64_t _drawCallSum = 0;
    int _drawCallMax = 0;
};

}  // namespace engine::app
