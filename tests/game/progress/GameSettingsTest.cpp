// The settings: keys of their own, applied to the mixer, the vibration and the quality at once,
// kept over a restart, and never lost quietly by a store that refuses writes.
#include "game/progress/GameSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/audio/AudioService.h"
#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/Toast.h"
#include "game/progress/UserStats.h"
#include "support/FaultVfs.h"
#include "support/TestSupport.h"

namespace {

using engine::audio::Bus;
using engine::render::QualityLevel;
using engine::storage::KeyValueStore;
using game::progress::GameSettings;
using game::progress::Settings;
using testing_support::FaultVfs;

// Sets a quality, a stored value or a store, drives the shared GameSettings instance through Load
// and Change, and then checks both ends: the keys in the bound store and the engine's live mixer
// and quality. Change takes no engine, so each test that calls it calls Load(Eng()) first. The
// quality in force when Load runs counts as the app's choice, to which auto returns. Tests that
// need a restart or a failing disk bind a local store of their own through prefs.
class GameSettingsTest : public testing_support::HeadlessTest {
protected:
    // A store bound by a test is a local of its body and is gone by now, so prefs must point at
    // Store() again before the base class is torn down.
    ~GameSettingsTest() override { engine::storage::prefs::Bind(&Store()); }
    engine::audio::Mixer& mixer() { return Eng().Service<engine::audio::AudioService>().GetMixer(); }
    engine::render::QualitySettings& quality() { return Eng().Service<engine::render::Quality>().settings; }
    game::foundation::Toast* toast() {
        auto found = Eng().FindObjectsOfType<game::foundation::Toast>(true);
        return found.empty() ? nullptr : found.front();
    }
};

TEST_F(GameSettingsTest, NothingStoredGivesTheDefaultsAndTheAppsQuality) {
    // Set before Load, because Settings{} names no quality and Load has to find the one to keep.
    quality() = engine::render::SettingsFor(QualityLevel::Medium);
    GameSettings::Instance().Load(Eng());
    EXPECT_EQ(GameSettings::Instance().Get(), Settings{});
    EXPECT_EQ(quality().level, QualityLevel::Medium) << "auto keeps what the app chose";
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Effects), 0.8f);
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Music), 0.6f);
    EXPECT_FALSE(Store().HasKey(GameSettings::EffectsKey)) << "reading writes nothing";
}

TEST_F(GameSettingsTest, AChangeIsStoredUnderItsOwnKeysAndAppliedAtOnce) {
    quality() = engine::render::SettingsFor(QualityLevel::High);
    GameSettings::Instance().Load(Eng());
    const std::string record = Store().GetString("UserStats");
    Settings s;
    s.effectsOn = false;
    s.musicVolume = 30;
    s.vibrationOn = false;
    s.quality = QualityLevel::Low;
    EXPECT_TRUE(GameSettings::Instance().Change(s));
    // The fallback 1 is the opposite of what is expected, so a key that was never written fails
    // here.
    EXPECT_EQ(Store().GetInt(GameSettings::EffectsKey, 1), 0);
    EXPECT_EQ(Store().GetInt(GameSettings::MusicVolumeKey), 30);
    EXPECT_EQ(Store().GetInt(GameSettings::VibrationKey, 1), 0);
    EXPECT_EQ(Store().GetString(GameSettings::QualityKey), "low");
    EXPECT_EQ(Store().GetString("UserStats"), record) << "the progress record is not touched";
    // effectsVolume is still at its default, so the switch has to win over the volume. Volumes are
    // percentages in Settings and fractions in the mixer: 30 becomes 0.3.
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Effects), 0.0f) << "effects off: silent at once";
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Music), 0.3f);
    EXPECT_EQ(quality().level, QualityLevel::Low);
    EXPECT_EQ(quality().shadowMapSize, 0);

    s.quality.reset();  // back to auto: the app's own choice again
    GameSettings::Instance().Change(s);
    EXPECT_EQ(quality().level, QualityLevel::High);
    EXPECT_EQ(Store().GetString(GameSettings::QualityKey), "auto");
}

TEST_F(GameSettingsTest, SettingsSurviveARestart) {
    Settings s;
    s.effectsVolume = 40;
    s.musicOn = false;
    s.quality = QualityLevel::Medium;
    {
        // The inner scope closes this store before the second one opens the same file, so the
        // values have to come from disk.
        KeyValueStore first(DataDir() / "settings.db");
        engine::storage::prefs::Bind(&first);
        GameSettings::Instance().Load(Eng());
        ASSERT_TRUE(GameSettings::Instance().Change(s));
    }
    // Without this, Get() could answer from the values Change left in memory.
    GameSettings::ResetInstance();  // a new run
    KeyValueStore second(DataDir() / "settings.db");
    engine::storage::prefs::Bind(&second);
    GameSettings::Instance().Load(Eng());
    EXPECT_EQ(GameSettings::Instance().Get(), s);
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Music), 0.0f);
    EXPECT_EQ(quality().level, QualityLevel::Medium);
}

TEST_F(GameSettingsTest, AStoreThatRefusesWritesKeepsThemTellsThePlayerAndWritesThemLater) {
    // Declared before the stores: locals are destroyed in reverse order, so it outlives both.
    FaultVfs vfs;
    KeyValueStore store(DataDir() / "faulty.db");
    engine::storage::prefs::Bind(&store);
    GameSettings::Instance().Load(Eng());
    // Set after the store is open and loaded, so the first write to meet the fault is the one
    // Change makes.
    FaultVfs::Set().write = SQLITE_FULL;
    Settings s;
    s.musicVolume = 10;
    EXPECT_FALSE(GameSettings::Instance().Change(s)) << "the caller hears of it";
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->Text(), GameSettings::cannotSaveText);
    EXPECT_EQ(store.GetInt(GameSettings::MusicVolumeKey), 10) << "held by the store, read back this run";
    EXPECT_FLOAT_EQ(mixer().BusVolume(Bus::Music), 0.1f) << "applied all the same";
    int warned = 0;
    for (const auto& e : Logged().Entries())
        warned +=
            e.level == engine::core::log::Level::Warning && e.message.starts_with("settings not saved yet")
                ? 1
                : 0;
    EXPECT_EQ(warned, 1) << "and the log";

    FaultVfs::Set() = FaultVfs::Faults{};  // room again: the next change takes the held one along
    s.vibrationOn = false;
    EXPECT_TRUE(GameSettings::Instance().Change(s));
    // A fresh store knows what reached the file, while `store` would also answer 10 from what it
    // holds.
    KeyValueStore reopened(DataDir() / "faulty.db");
    EXPECT_EQ(reopened.GetInt(GameSettings::MusicVolumeKey), 10);
    EXPECT_EQ(reopened.GetInt(GameSettings::VibrationKey, 1), 0);
}

TEST_F(GameSettingsTest, OutOfRangeStoredValuesAreClamped) {
    struct Case {
        int stored, read;
    };
    // The same instance loads three times, so each Load must also replace the value of the round
    // before: -5 gives 0, then 250 gives 100, then 55 passes unchanged.
    for (const Case c : {Case{-5, 0}, Case{250, 100}, Case{55, 55}}) {
        Store().SetInt(GameSettings::EffectsVolumeKey, c.stored);
        GameSettings::Instance().Load(Eng());
        EXPECT_EQ(GameSettings::Instance().Get().effectsVolume, c.read) << "stored " << c.stored;
    }
}

}  // namespace
