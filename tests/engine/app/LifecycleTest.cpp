// The phone's lifecycle events sent through SDL's event queue to a running app: the record the
// scene writes when it is paused or quits is in the database file before the send returns, as the
// phone may never let the loop run again.
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

// Writes its record through the app's store (which hands writes to a background writer).
class RecordKeeper : public core::Component {
public:
    int saves = 0;
    void OnApplicationPause(bool paused) override {
        if (paused) storage::prefs::SetString("Record", "pause " + std::to_string(++saves));
    }
    void OnApplicationQuit() override {
        storage::prefs::SetString("Record", "quit " + std::to_string(++saves));
    }
};

// What another reader of the file finds there now.
std::string onDisk(const std::filesystem::path& db) {
    storage::KeyValueStore reader(db);
    return reader.GetString("Record", "(none)");
}

TEST(AppLifecycle, TheRecordIsOnDiskWhenTheSendOfEachEventReturns) {
    testing_support::TempDir dir;
    app::AppOptions options;
    options.dataDir = dir.Path();
    options.quitAfter = 0.0;
    options.windowWidth = 90;
    options.windowHeight = 160;
    struct Step {
        Uint32 event;
        const char* expected;  // the record in the file once the event has been sent
    };
    const std::vector<Step> steps = {
        {SDL_APP_WILLENTERBACKGROUND, "pause 1"},  // paused and saved
        {SDL_APP_LOWMEMORY, "pause 1"},            // nothing new to save; what is saved stays
        {SDL_APP_TERMINATING, "quit 2"},           // the quit hooks ran and their write landed
    };
    std::vector<std::string> seen;
    app::AppIdentity identity;
    identity.title = identity.program = "lifecycle-test";
    identity.organisation = identity.folder = identity.fallbackFolder = "lifecycle-test";
    identity.logFile = "test.log";
    identity.lockFile = "test.lock";
    identity.storeFile = "progress.db";
    identity.analyticsFile = "events.jsonl";
    app::App game(identity, options);
    const int rc = game.Run(
        [](core::Engine& e) {
            e.SetSceneList({{"Empty", [](core::Scene&) {}}});
        },
        [&](core::Engine& e, int) {
            e.LoadSceneNow(0);
            e.CreateObject("Keeper").AddComponent<RecordKeeper>();
            for (const Step& s : steps) {
                SDL_Event ev{};
                ev.type = s.event;
                ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
                seen.push_back(onDisk(dir.Path() / "progress.db"));
            }
        });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(seen.size(), steps.size()) << "the app ran windowed, with SDL's events";
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(seen[i], steps[i].expected) << "after event " << i;
}

}  // namespace
