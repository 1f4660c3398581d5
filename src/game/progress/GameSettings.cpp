/*
 * Keeps the player's sound, vibration and graphics choices in step between the store, `_settings`
 * and the running engine. Load fills `_settings` from the store, and Change replaces it and writes
 * the differences back. Both go through apply, which pushes the current choices to the sounds and,
 * only when asked, to the Quality service. The quality found there before the first overwrite is
 * kept in `_automatic`, so that "auto" has something to return to.
 */
#include "game/progress/GameSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/Toast.h"

namespace game::progress {

namespace prefs = engine::storage::prefs;
namespace log = engine::core::log;

namespace {
// Bounds a percentage: a stored 250 becomes 100 and -5 becomes 0, so the division in apply yields
// 0 to 1.
int volume(int v) { return std::clamp(v, 0, 100); }
}  // namespace

void GameSettings::Load(engine::core::Engine& engine) {
    Settings s;
    s.effectsOn = prefs::GetInt(EffectsKey, 1) != 0;
    s.effectsVolume = volume(prefs::GetInt(EffectsVolumeKey, s.effectsVolume));
    s.musicOn = prefs::GetInt(MusicKey, 1) != 0;
    s.musicVolume = volume(prefs::GetInt(MusicVolumeKey, s.musicVolume));
    s.vibrationOn = prefs::GetInt(VibrationKey, 1) != 0;
    s.quality = engine::render::ParseQuality(prefs::GetString(QualityKey, "auto"));
    _settings = s;
    // Taken only once and before apply: a later Load could otherwise remember a level the player
    // picked as the automatic one.
    if (!_automatic) _automatic = engine.Service<engine::render::Quality>().settings;
    apply(engine, s.quality.has_value());
}

bool GameSettings::Change(const Settings& settings) {
    Settings s = settings;
    s.effectsVolume = volume(s.effectsVolume);
    s.musicVolume = volume(s.musicVolume);
    const Settings before = _settings;
    _settings = s;
    auto& store = prefs::Store();
    bool stored = true;
    auto setInt = [&](const char* key, int now, int was) {
        // A key never written is stored even if its value did not change. The write stands left of
        // `&& stored`, so one failure does not skip the writes after it.
        if (now != was || !store.HasKey(key)) stored = store.SetInt(key, now) && stored;
    };
    setInt(EffectsKey, s.effectsOn, before.effectsOn);
    setInt(EffectsVolumeKey, s.effectsVolume, before.effectsVolume);
    setInt(MusicKey, s.musicOn, before.musicOn);
    setInt(MusicVolumeKey, s.musicVolume, before.musicVolume);
    setInt(VibrationKey, s.vibrationOn, before.vibrationOn);
    if (s.quality != before.quality || !store.HasKey(QualityKey))
        stored = store.SetString(QualityKey, s.quality ? engine::render::QualityName(*s.quality) : "auto") &&
                 stored;
    if (engine::core::Engine* e = engine::core::Engine::Current()) apply(*e, s.quality != before.quality);
    // A store that is not saving gives false even when no value differed.
    if (!stored || !store.Saving()) {
        // Held by the store and retried; the player hears of it once, the log every time.
        log::Warning("settings not saved yet: {}", store.LastError());
        if (!_told) {
            _told = true;
            if (engine::core::Engine* e = engine::core::Engine::Current())
                foundation::Toast::Show(*e, cannotSaveText);
        }
        return false;
    }
    return true;
}

void GameSettings::apply(engine::core::Engine& engine, bool qualityChanged) {
    const Settings& s = _settings;
    foundation::GameSounds::SetVolumes(s.effectsOn ? static_cast<float>(s.effectsVolume) / 100.0f : 0.0f,
                                       s.musicOn ? static_cast<float>(s.musicVolume) / 100.0f : 0.0f);
    foundation::GameSounds::SetVibration(s.vibrationOn);
    if (!qualityChanged) return;
    auto& quality = engine.Service<engine::render::Quality>().settings;
    // Covers a Change that comes before any Load.
    if (!_automatic) _automatic = quality;
    quality = s.quality ? engine::render::SettingsFor(*s.quality) : *_automatic;
    log::Info("quality {} (settings)", s.quality ? engine::render::QualityName(*s.quality) : "auto");
}

}  // namespace game::progress
