/*
 * Gives each test its own temp folder, key-value store, log capture and engine, and the means to
 * move time on. The constructor resets the run-wide singletons before anything is built, and the
 * destructor resets them again once everything is gone. Time passes by ticking the engine, in
 * fixed steps through Steps or by duration through Advance.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "engine/fx/ParticleService.h"
#include "engine/fx/Tweener.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/SingletonResets.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates test processes running in parallel, the counter separates folders
    // within one process, and the random part avoids a leftover folder when an id comes round
    // again.
    _path = std::filesystem::temp_directory_path() / ("pitchblock-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failures without throwing a filesystem_error, which would
    // end the program if it left a destructor.
    std::filesystem::remove_all(_path, ec);
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

HeadlessTest::HeadlessTest() {
    ResetRunState();
    game::foundation::GameLayers::Register();  // as the game does at start
    _capture = std::make_unique<engine::core::log::Capture>();
    _store = std::make_unique<engine::storage::KeyValueStore>(_dir.Path() / "progress.db");
    engine::storage::prefs::Bind(_store.get());
    _engine = std::make_unique<engine::core::Engine>(engine::core::EngineSettings{42, 0.02f});
}

HeadlessTest::~HeadlessTest() {
    // The engine goes first, while prefs, store and log capture still exist for its destroy hooks.
    // Prefs are unbound before the store dies, so they don't keep a dangling pointer.
    _engine.reset();
    engine::storage::prefs::Bind(nullptr);
    _store.reset();
    _capture.reset();
    ResetRunState();
}

void HeadlessTest::ResetRunState() { game::foundation::SingletonResets::ResetAll(); }

void HeadlessTest::StartFrameServices() {
    _engine->Service<engine::input::PointerInput>();
    _engine->Service<engine::input::KeyInput>();
    _engine->Service<engine::fx::Tweener>();
    _engine->Service<engine::fx::ParticleService>();
    _engine->Service<engine::ui::UiSystem>();
}

void HeadlessTest::Steps(int fixedSteps) {
    for (int i = 0; i < fixedSteps; ++i) _engine->Tick(_engine->Time().fixedDeltaTime);
}

void HeadlessTest::Advance(float seconds, float frameSeconds) {
    // The small margin absorbs rounding in the summed frame times: 0.1 s in frames of 0.02 s takes
    // 5 ticks, not 6. A part frame counts as a whole one, so 0.05 s takes 3.
    const double end = _engine->Time().realtimeSinceStartup + seconds - 1e-6;
    while (_engine->Time().realtimeSinceStartup < end) _engine->Tick(frameSeconds);
}

}  // namespace testing_support
