#include "engine/app/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ENGINE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ENGINE_LEAK_CHECK 1
#endif
#endif

#include <SDL.h>

#include "engine/app/FramePacer.h"
#include "engine/app/LifecycleWatch.h"
#include "engine/app/SafeArea.h"
#include "engine/app/UserDataDir.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Rumble.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/AssetFile.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Png.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SideFiles.h"
#include "engine/ui/Density.h"
#include "engine/ui/UiSystem.h"

namespace engine::app {

namespace log = engine::core::log;

namespace {
std::atomic<bool> g_quitRequested{false};

extern "C" void onSignal(int) { g_quitRequested.store(true); }

// A closed terminal (SIGHUP) quits as SIGINT and SIGTERM do, with the quit save; a closed pipe
// (SIGPIPE) costs the output, never the save.
void installSignalHandlers() {
    struct sigaction quit {};
    quit.sa_handler = onSignal;
    sigemptyset(&quit.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void restoreSignalHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, SIG_DFL);
}

// The folder SDL's pref path named before, found by the XDG rules.
std::filesystem::path defaultDataDir(const AppIdentity& identity) {
    return UserDataDir(identity.organisation, identity.folder);
}

class WallClock : public core::IClock {
public:
    double Seconds() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// The process's peak resident memory in KiB, -1 where the system does not tell.
long peakResidentKib() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(f);
    return kib;
}
}  // namespace

void App::RequestQuit() { g_quitRequested.store(true); }

App::App(AppIdentity identity, AppOptions options)
    : _identity(std::move(identity)), _options(std::move(options)) {
    platform::SetProgramName(_identity.program);
    // Before the store opens: a quit asked for during the start still gets the quit save.
    g_quitRequested.store(false);
    installSignalHandlers();
    const bool given = !_options.dataDir.empty();
    _dataDir = given ? _options.dataDir : defaultDataDir(_identity);
    // Before the log: a second game on the folder must leave even the log file alone.
    _folder = std::make_unique<DataFolder>(_dataDir, _identity.lockFile);
    const DataFolder::State folder = _folder->GetState();
    if (folder == DataFolder::State::InUse) {
        say("the game is already running with the data folder " + _dataDir.string());
        _startStatus = kExitFolderInUse;
        return;
    }
    if (folder == DataFolder::State::Unusable && given) {
        say("cannot use the data folder " + _dataDir.string() + ": " + _folder->Problem());
        _startStatus = kExitUsage;
        return;
    }
    if (folder == DataFolder::State::Ready) {
        log::Init(_dataDir / _identity.logFile, true, _identity.program);
        log::Info("data folder {}", _dataDir.string());
        // Nobody else has the store open now: side files a write-protected start left are mended.
        storage::ReclaimSideFiles(_dataDir / _identity.storeFile);
        _store = std::make_unique<storage::KeyValueStore>(_dataDir / _identity.storeFile);
        // Saves are synced to the disk; the game's thread must not wait for that.
        _store->StartWriter();
    } else {
        log::Init({}, true, _identity.program);
        log::Error("cannot use the data folder {}: {}; progress is kept in memory this run",
                   _dataDir.string(), _folder->Problem());
        _store = std::make_unique<storage::KeyValueStore>();
        _store->MarkAsStandIn();
    }
    storage::prefs::Bind(_store.get());

    core::EngineSettings settings;
    settings.seed = _options.seed ? *_options.seed : std::random_device{}();
    _engine = std::make_unique<core::Engine>(settings);
    log::Info("random seed {}", settings.seed);
    if (folder == DataFolder::State::Ready) {
        _analytics = std::make_shared<services::JsonLinesFileSink>(_dataDir / _identity.analyticsFile);
        _engine->Service<services::Analytics>().SetSink(_analytics);
    }
}

App::~App() {
    quit();
    _lifecycle.reset();
    _renderer.reset();
    _window.reset();
    if (_sdlStarted) SDL_Quit();
    _engine.reset();
    _analytics.reset();
    storage::prefs::Bind(nullptr);
    _store.reset();
    restoreSignalHandlers();
    log::Shutdown();
}

int App::Finish(int status) {
    quit();
    // A short fade rather than a click when the device stops with the process.
    if (_engine) _engine->Service<audio::AudioService>().FadeOutAndWait(0.25f);
    _lifecycle.reset();
    if (_analytics) _analytics->Flush();
    // A run that kept nothing must not look like one that did.
    if (status == 0 && _store && !(_store->WaitForWrites() && _store->Saving())) {
        const std::string why = _store->IsStandIn() ? "no data folder could be used" : _store->LastError();
        log::Error("progress could not be kept this run ({})", why);
        say("progress could not be saved this run (" + why + ")");
        status = kExitProgressNotKept;
    }
    // Benchmarks read it here: from outside, a spawned process's peak includes its parent's pages.
    log::Info("peak resident memory {} KiB", peakResidentKib());
    // The store last among the writers: its destructor joins the writer and syncs what is left.
    storage::prefs::Bind(nullptr);
    _store.reset();
    log::Shutdown();
    std::fflush(nullptr);
    return status;
}

void App::Exit(int status) {
    status = Finish(status);
#ifdef ENGINE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

bool App::shouldQuit() const {
    if (g_quitRequested.load()) return true;
    // The first frame is always drawn: --quit-after 0 is a start-up run.
    return _options.quitAfter && _engine->Time().frameCount > 0 &&
           _engine->Time().time + 1e-9 >= *_options.quitAfter;
}

void App::say(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n", _identity.program.c_str(), message.c_str());
}

void App::quit() {
    if (_quitSent || !_engine) return;
    _quitSent = true;
    _engine->SendApplicationQuit();
}

float App::pixelsPerDp(const render::GlWindow& window) {
#ifdef __ANDROID__
    // A phone says its density; 160 dots to the inch is one pixel per dp.
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window.Handle());
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        return dpi / 160.0f;
#endif
    // A desktop window counts as a phone of its pixel size.
    return ui::WindowPixelsPerDp(glm::vec2(window.DrawableSize()));
}

void App::applySafeInsets() {
    // The UI keeps inside the margins; the 3-D view still fills the screen.
    SafeInsets in;
    if (_options.insetsGiven) {
        in.top = _options.insetTop;
        in.bottom = _options.insetBottom;
    } else if (const auto reported = PlatformSafeInsets()) {
        in = *reported;
    }
    const glm::vec4 ui = AsUiInsets(in);
    auto& system = _engine->Service<ui::UiSystem>();
    if (ui != system.safeAreaInsets)
        log::Info("safe area top {} bottom {} left {} right {} px", in.top, in.bottom, in.left, in.right);
    system.safeAreaInsets = ui;
}

void App::flushStore() {
    if (_store) _store->WaitForWrites();
}

void App::watchLifecycle() {
    LifecycleWatch::Handlers h;
    // Going to the background saves (the app-paused hooks) and waits for the disk: the phone may
    // end a background app without another word.
    h.willEnterBackground = [this] {
        setPaused(true);
        flushStore();
    };
    h.terminating = [this] {
        quit();
        if (_analytics) _analytics->Flush();
        flushStore();
    };
    // Caches that are made again on demand go (GL objects at the next frame, on the drawing
    // thread), and the record is made safe before a low-memory kill.
    h.lowMemory = [this] {
        const std::size_t held = core::RebuildableCaches::PurgeAll();
        log::Warning("the system is low on memory: caches holding {} KiB let go", held / 1024);
        flushStore();
    };
    _lifecycle = std::make_unique<LifecycleWatch>(std::move(h), _frameLock);
}

void App::setPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    log::Info("{}", paused ? "going to the background" : "back in the foreground");
    // A finger lifted while we were away must not stay pressed.
    if (paused) {
        _engine->Service<input::PointerInput>().ReleaseAll();
        _engine->Service<input::KeyInput>().ReleaseAll();
    }
    _engine->Service<audio::AudioService>().SetPaused(paused);
    _engine->SendApplicationPause(paused);
}

int App::Run(const std::function<void(core::Engine&)>& registerGame, const Start& start) {
    if (_startStatus != 0) return _startStatus;
    registerGame(*_engine);
    int chosen = -1;
    if (!_options.scene.empty()) {
        chosen = _engine->FindScene(_options.scene);
        if (chosen < 0) {
            log::Error("--scene {}: no scene of that name (the scenes: {})", _options.scene,
                       _engine->SceneNames());
            say("--scene " + _options.scene +
                ": no scene of that name (the scenes: " + _engine->SceneNames() + ")");
            return kExitUsage;
        }
    }
    const Setup setup = [&](core::Engine& e) { start(e, chosen); };
    // Made up front so the first frame finds them; each runs in its own phase (core/Service.h).
    _engine->Service<input::PointerInput>();
    _engine->Service<input::KeyInput>();
    _engine->Service<fx::Tweener>();
    _engine->Service<fx::ParticleService>();
    applySafeInsets();
    const int rc = _options.headless ? runHeadless(setup) : runWindowed(setup);
    quit();
    return rc;
}

void App::setQuality(const glm::ivec2& drawableSize, const std::string& glRenderer) {
    std::string why = "--quality";
    auto level = render::ParseQuality(_options.quality);
    if (!level) {
        // Headless nobody sees the world: build it as cheaply as possible.
        level = _options.headless || glRenderer.empty()
                    ? render::QualityLevel::Low
                    : render::ChooseQuality(drawableSize, glRenderer, &why);
        if (glRenderer.empty()) why = "no GPU";
    }
    // --quality gives the level's full settings; a level chosen here fits them to the GPU.
    _engine->Service<render::Quality>().settings =
        _options.quality.empty() ? render::SettingsFor(*level, glRenderer) : render::SettingsFor(*level);
    log::Info("quality {} ({})", render::QualityName(*level), why);
}

int App::runHeadless(const Setup& setup) {
    int status = 0;
    if (!_options.screenshot.empty()) {
        log::Error("no screenshot without a window: {} is not written", _options.screenshot.string());
        say("--screenshot needs a window; " + _options.screenshot.string() + " is not written");
        status = kExitNoScreenshot;
    }
    setQuality({_options.windowWidth, _options.windowHeight}, {});
    _engine->Service<audio::AudioService>().SetSilent();
    setup(*_engine);
    render::NullRenderer renderer;
    auto& drawer = _engine->Service<render::FrameRenderer>();
    drawer.renderer = &renderer;
    drawer.drawableSize = glm::ivec2(_options.windowWidth, _options.windowHeight);
    _engine->Service<render::FrameDrawing>().drawn = false;
    while (!shouldQuit()) _engine->Tick(kHeadlessFrameSeconds);
    drawer.renderer = nullptr;
    log::Info("headless run ended at {:.2f} game seconds, {} frames", _engine->Time().time,
              _engine->Time().frameCount);
    return status;
}

void App::countFrame(int drawCalls) {
    ++_framesDrawn;
    _drawCallSum += drawCalls;
    _drawCallMax = std::max(_drawCallMax, drawCalls);
}

void App::reportFrames() const {
    const double mean =
        _framesDrawn > 0 ? static_cast<double>(_drawCallSum) / static_cast<double>(_framesDrawn) : 0.0;
    log::Info("frames {}, draw calls per frame {:.0f} (max {})", _framesDrawn, mean, _drawCallMax);
}

int App::runWindowed(const Setup& setup) {
    // Without --headless a window is what was asked for: an invisible run that never ends is not it.
    auto noDisplay = [this](const std::string& why) {
        log::Error("no usable display ({})", why);
        say("no usable display (" + why + "); --headless runs without one");
        return kExitNoDisplay;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    _sdlStarted = true;
    render::SetAssetReadsThroughSdl(true);  // as on a phone, where SDL reads the app's packed files
    // The UI font is read while the window opens, which mostly waits on the driver; nothing else
    // touches the font until the scene's set-up.
    std::jthread fontReader([] {
        if (const render::Font* font = render::Font::Shared()) font->Atlas();
    });
    watchLifecycle();
    // A phone keeps the game upright; a desktop window ignores the hint.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    render::WindowSettings ws;
    ws.title = _identity.title;
    ws.width = _options.windowWidth;
    ws.height = _options.windowHeight;
    std::string error;
    auto window = render::GlWindow::Create(ws, &error);
    auto giveUp = [&] {
        window.reset();
        _lifecycle.reset();
        render::SetAssetReadsThroughSdl(false);
        SDL_Quit();
        _sdlStarted = false;
        return noDisplay("no GL renderer: " + error);
    };
    if (!window) {
        fontReader.join();
        return giveUp();
    }
    setQuality(window->DrawableSize(), window->GlRenderer());
    // What the renderer is made with; the game's settings may choose otherwise.
    render::QualitySettings targets = _engine->Service<render::Quality>().settings;
    render::RendererSettings rs;
    rs.msaaSamples = targets.msaaSamples;
    rs.shadowMapSize = targets.shadowMapSize;
    rs.keepFrame = !_options.screenshot.empty();  // else frames go straight to the window
    if (_folder->GetState() == DataFolder::State::Ready) rs.programCache = _dataDir / "programs";
    _engine->Service<ui::UiSystem>().pixelsPerDp = pixelsPerDp(*window);
    fontReader.join();
    // Pictures the scene paints on the CPU are painted beside its set-up, ready for the first frame.
    const render::PaintAhead painters(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 5u)) - 1);
    // The scene is built on a worker while this thread makes the renderer: the GL context stays on
    // this thread, and the set-up needs none of it (its meshes and pictures go up at the first draw).
    std::exception_ptr setupFailed;
    std::thread builder([&] {
        const std::lock_guard<std::recursive_mutex> frame(_frameLock);
        try {
            setup(*_engine);
        } catch (...) {
            setupFailed = std::current_exception();
        }
    });
    std::unique_ptr<render::Renderer> renderer = render::CreateGlRenderer(rs, &error);
    builder.join();
    if (setupFailed) std::rethrow_exception(setupFailed);
    if (!renderer) return giveUp();
    log::Info("window {}x{} (drawable {}x{}), {}", ws.width, ws.height, window->DrawableSize().x,
              window->DrawableSize().y, window->GlVersion());

    auto& drawer = _engine->Service<render::FrameRenderer>();
    drawer.renderer = renderer.get();
    FramePacer pacer(window->RefreshRate());
    WallClock clock;
    double last = clock.Seconds();
    const double setupDone = last;
    bool running = true;
    bool padsOpened = false;
    while (running && !shouldQuit()) {
        const double frameStart = clock.Seconds();
        // Pads are a bonus (the game plays by touch, mouse and keys): looked for once the first
        // frame is up, as no input reaches that frame anyway; opening them costs 1.5-2.5 ms.
        if (_framesDrawn > 0 && !padsOpened) {
            padsOpened = true;
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) input::OpenSdlGameControllers();
            // Sound too: its making and the device's opening stay out of the first frame.
            _engine->Service<audio::AudioService>().StartOutput();
            _engine->Service<input::Rumble>().Enable();
        }
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            input::HandleSdlEvent(_engine->Service<input::PointerInput>(), ev, window->Handle());
            input::HandleSdlKeyEvent(_engine->Service<input::KeyInput>(), ev);
            switch (ev.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    running = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    setPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    setPaused(false);
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        setPaused(true);
                    } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                               ev.window.event == SDL_WINDOWEVENT_SHOWN) {
                        setPaused(false);
                    }
                    break;
                default:
                    break;
            }
        }
        const double now = clock.Seconds();
        const float dt = pacer.FrameLength(now - last);
        last = now;
        if (_paused) {
            // In the background a phone takes the surface away: no drawing until we are back.
            SDL_Delay(50);
            last = clock.Seconds();
            continue;
        }
        // The settings may change the quality while the game runs.
        if (const auto& q = _engine->Service<render::Quality>().settings;
            q.msaaSamples != targets.msaaSamples || q.shadowMapSize != targets.shadowMapSize) {
            targets = q;
            renderer->SetTargets(q.msaaSamples, q.shadowMapSize);
        }
        {
            const std::lock_guard<std::recursive_mutex> frame(_frameLock);
            const glm::ivec2 size = window->DrawableSize();
            _engine->Service<render::FrameDrawing>().drawableSize = size;
            applySafeInsets();  // a phone reports them as its bars come and go
            drawer.drawableSize = size;
            _engine->Tick(dt);
            countFrame(renderer->LastStats().drawCalls);
            window->Swap();
            if (_framesDrawn == 1) {
                // On the steady clock, which start-up benchmarks outside the process share.
                const auto& q = _engine->Service<render::Quality>().settings;
                log::Info(
                    "first frame presented: set-up done at steady {:.6f} s, presented at steady {:.6f} s; {} "
                    "draw "
                    "calls, {} triangles, {}x MSAA, shadow map {}",
                    setupDone, clock.Seconds(), renderer->LastStats().drawCalls,
                    renderer->LastStats().triangles, q.msaaSamples, q.shadowMapSize);
            }
        }
        // Without vsync (offscreen, some desktops) pace the loop ourselves.
        const double wait = pacer.WaitAfter(clock.Seconds() - frameStart);
        if (!window->HasVsync() && wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    drawer.renderer = nullptr;
    quit();
    reportFrames();
    int status = 0;
    if (!_options.screenshot.empty()) {
        render::Bitmap shot;
        if (renderer->ReadPixels(shot) && render::WritePng(shot, _options.screenshot)) {
            log::Info("screenshot {} ({}x{})", _options.screenshot.string(), shot.width, shot.height);
        } else {
            log::Error("could not write the screenshot {}", _options.screenshot.string());
            say("could not write the screenshot " + _options.screenshot.string());
            status = kExitNoScreenshot;
        }
    }
    _renderer = std::move(renderer);
    _window = std::move(window);
    return status;
}

}  // namespace engine::app
