#include "engine/app/App.h"

#include <chrono>
#include <csignal>
#include <random>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::app {

namespace log = engine::core::log;

namespace {
std::atomic<bool> g_quitRequested{false};

extern "C" void onSignal(int) { g_quitRequested.store(true); }

std::filesystem::path defaultDataDir() {
    char* p = SDL_GetPrefPath("Pitchblock", "Pitchblock");
    if (!p) return std::filesystem::current_path() / "pitchblock-data";
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
}

class WallClock : public core::IClock {
public:
    double Seconds() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
}  // namespace

void App::RequestQuit() { g_quitRequested.store(true); }

App::App(AppOptions options) : _options(std::move(options)) {
    _dataDir = _options.dataDir.empty() ? defaultDataDir() : _options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    log::Init(_dataDir);
    log::Info("data folder {}", _dataDir.string());
    _store = std::make_unique<storage::KeyValueStore>(_dataDir / "progress.db");
    storage::prefs::Bind(_store.get());

    core::EngineSettings settings;
    settings.seed = _options.seed ? *_options.seed : std::random_device{}();
    _engine = std::make_unique<core::Engine>(settings);
    log::Info("random seed {}", settings.seed);

    g_quitRequested.store(false);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

App::~App() {
    quit();
    _engine.reset();
    storage::prefs::Bind(nullptr);
    _store.reset();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    log::Shutdown();
}

bool App::shouldQuit() const {
    if (g_quitRequested.load()) return true;
    return _options.quitAfter && _engine->Time().time + 1e-9 >= *_options.quitAfter;
}

void App::quit() {
    if (_quitSent || !_engine) return;
    _quitSent = true;
    _engine->SendApplicationQuit();
}

void App::setPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    log::Info("{}", paused ? "going to the background" : "back in the foreground");
    _engine->SendApplicationPause(paused);
}

int App::Run(const std::function<void(core::Engine&)>& setup) {
    setup(*_engine);
    const int rc = _options.headless ? runHeadless() : runWindowed();
    quit();
    return rc;
}

int App::runHeadless() {
    while (!shouldQuit()) _engine->Tick(kHeadlessFrameSeconds);
    log::Info("headless run ended at {:.2f} game seconds, {} frames", _engine->Time().time,
              _engine->Time().frameCount);
    return 0;
}

int App::runWindowed() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Warning("no video ({}); running headless", SDL_GetError());
        return runHeadless();
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(
        "Pitchblock", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.windowWidth,
        _options.windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        log::Warning("no GL context ({}); running headless", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return runHeadless();
    }
    SDL_GL_SetSwapInterval(1);

    WallClock clock;
    double last = clock.Seconds();
    bool running = true;
    while (running && !shouldQuit()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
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
        const float dt = static_cast<float>(now - last);
        last = now;
        if (!_paused) _engine->Tick(dt);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.35f, 0.62f, 0.88f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (_paused) SDL_Delay(50);
    }
    quit();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine::app
