#pragma once

#include <optional>
#include <string>

#include "engine/render/Quality.h"
#include "game/foundation/Singleton.h"

namespace engine::core {
class Engine;
}

namespace game::progress {

// The player's choices of the settings panel, each under a key of its own in the store (the
// progress record is not touched), applied to the sound, the vibration and the graphics at once.
struct Settings {
    bool effectsOn = true;
    int effectsVolume = 80;  // 0..100
    bool musicOn = true;
    int musicVolume = 60;
    bool vibrationOn = true;
    // None: chosen for the device at start (auto).
    std::optional<engine::render::QualityLevel> quality;
    bool operator==(const Settings&) const = default;
};

class GameSettings : public foundation::Singleton<GameSettings> {
public:
    static constexpr const char* EffectsKey = "SoundEffects";
    static constexpr const char* EffectsVolumeKey = "SoundEffectsVolume";
    static constexpr const char* MusicKey = "Music";
    static constexpr const char* MusicVolumeKey = "MusicVolume";
    static constexpr const char* VibrationKey = "Vibration";
    static constexpr const char* QualityKey = "GraphicsQuality";  // auto, low, medium, high
    static constexpr const char* cannotSaveText = "Settings cannot be saved right now";

    // Reads the stored choices (defaults for keys never written) and applies them to `engine`.
    // The quality the app chose for the device is remembered as the automatic one.
    void Load(engine::core::Engine& engine);
    // Stores what changed and applies it at once. False when the store could not write it: it
    // holds the values and retries them with its next write, and the player is told.
    bool Change(const Settings& settings);
    const Settings& Get() const { return _settings; }

private:
    void apply(engine::core::Engine& engine, bool qualityChanged);

    Settings _settings;
    std::optional<engine::render::QualitySettings> _automatic;
    bool _told = false;
};

}  // namespace game::progress
