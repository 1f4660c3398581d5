#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/RebuildableCaches.h"

namespace engine::audio {

// The engine's sound: the mixer, the sounds it plays (named, made by the game's code) and the
// device that pulls the mix (SDL's audio).
//
// Nothing is opened or made until StartOutput: a headless run never calls it and stays silent. The
// windowed app calls it after the first frame, so neither the sounds' making (on a worker thread)
// nor opening the device ever delays the start. A play asked for before its sound is made waits a
// moment for it (a loop waits as long as it takes). Without a device, or with one that fails to
// open, the game runs silent after one warning in the log.
class AudioService : public core::Service {
public:
    explicit AudioService(core::Engine&);
    ~AudioService() override;

    // Of the current engine, null when there is none.
    static AudioService* Current();

    // The sounds by name; `make(i)` makes the i-th, on the worker thread (it must only read what
    // nothing changes meanwhile). Set once, before StartOutput.
    using Maker = std::function<Clip(std::size_t index)>;
    void SetSounds(std::vector<std::string> names, Maker make);
    int IndexOf(std::string_view name) const;  // -1 when not in the list
    std::size_t SoundCount() const { return _names.size(); }
    // Null until made.
    ClipPtr GetClip(int index) const;
    // Makes every sound still missing on this thread, at once (tests, benchmarks).
    void MakeSoundsNow();
    // Low memory: lets the sounds go that no voice plays (any thread). A play of one of them waits
    // while the worker makes it again.
    void DropSounds();
    std::size_t SoundBytes() const;

    // 0 when silent or `index` is not a sound.
    VoiceId Play(int index, const PlayParams& params = {});
    void Stop(VoiceId voice, float fadeSeconds = 0.0f);
    void SetVoiceVolume(VoiceId voice, float volume, float glideSeconds = 0.05f);
    bool IsPlaying(VoiceId voice) const;
    Mixer& GetMixer() { return _mixer; }

    // Starts making the sounds and opens the default device. False when the run is silent.
    bool StartOutput();
    // Where nothing is ever heard (headless): plays are refused from now on.
    void SetSilent() { _silent = true; }
    bool Silent() const { return _silent; }
    bool HasDevice() const { return _device != 0; }
    // The app's pause: the device stops pulling and no voice moves on.
    void SetPaused(bool paused);
    // Quitting: fades the mix to silence, waiting at most a little longer than `seconds`.
    void FadeOutAndWait(float seconds);
    // Frames per device buffer (as opened), 0 without a device.
    int BufferFrames() const { return _bufferFrames; }

    // Plays waiting for their sounds, and the end of the worker.
    void Step(float dt) override;

private:
    struct Waiting {
        int index;
        VoiceId voice;
        PlayParams params;
        float waited = 0.0f;
    };
    void startMaking();
    void remakeWaited();
    void makeAll();
    void store(std::size_t index, Clip clip);
    void startWaiting();
    bool openDevice();
    static void callback(void* self, std::uint8_t* stream, int len);

    Mixer _mixer;
    std::vector<std::string> _names;
    Maker _make;
    mutable std::mutex _clipsMx;
    std::vector<ClipPtr> _clips;  // guarded by _clipsMx
    // Sounds stored so far (changed under _clipsMx): plays wait for nothing new while it stands.
    std::atomic<std::uint64_t> _madeCount{0};
    std::uint64_t _madeSeen = 0;  // as of the last look through the waiting plays
    std::thread _maker;
    std::atomic<bool> _stopMaking{false};
    std::atomic<bool> _makerBusy{false};
    std::atomic<bool> _dropped{false};  // since the last drop, missing sounds are made as asked for
    core::RebuildableCaches::Registration _lowMemory;
    std::vector<Waiting> _waiting;
    bool _silent = false;
    bool _started = false;
    std::uint32_t _device = 0;
    int _bufferFrames = 0;
};

}  // namespace engine::audio
