#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::audio {

// A sound held in memory: mono samples in -1..1 at its own rate.
struct Clip {
    std::vector<float> samples;
    int sampleRate = 48000;
    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};
using ClipPtr = std::shared_ptr<const Clip>;

// Each voice plays on a bus whose volume scales all of them under the master volume.
enum class Bus { Effects, Music };
constexpr int kBusCount = 2;

struct PlayParams {
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate: 2 is an octave up and half as long
    float pan = 0.0f;    // -1 left .. 1 right
    bool loop = false;
    Bus bus = Bus::Effects;
    float fadeInSeconds = 0.0f;
};

// A voice as the caller knows it: a number never given twice in a run, so a stale handle cannot
// reach a later voice. 0 is no voice.
using VoiceId = std::uint32_t;

// Mixes voices into interleaved stereo float frames, without a device: the device's callback (or a
// test, or a benchmark) pulls frames with Mix. Every other call comes from the game's thread and
// only queues a command, so the two threads share nothing but that queue and a few atomics.
//
// Gains glide over a few milliseconds so changes never click. A peak limiter after the master
// volume keeps every sample within the threshold: the gain drops at once to what the loudest
// channel of a frame allows and recovers slowly, so many voices at once get quieter, not clipped.
class Mixer {
public:
    struct Settings {
        int sampleRate = 48000;
        int voices = 32;                  // at most this many at once; a new one takes the oldest effect
        float limiterThreshold = 0.891f;  // -1 dB of full scale
        float limiterReleaseSeconds = 0.2f;
        std::size_t maxQueuedCommands = 512;  // nothing pulls before a device opens (or ever, headless)
    };

    explicit Mixer(Settings settings);
    Mixer() : Mixer(Settings{}) {}
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // 0 when the clip is empty or the command queue is full. `reserved` plays under a number
    // Reserve gave earlier (a play that waited for its clip keeps the handle its caller holds).
    VoiceId Play(ClipPtr clip, const PlayParams& params = {}, VoiceId reserved = 0);
    VoiceId Reserve() { return _nextId.fetch_add(1); }
    void Stop(VoiceId voice, float fadeSeconds = 0.0f);
    void SetVoiceVolume(VoiceId voice, float volume, float glideSeconds = 0.05f);
    void StopAll(float fadeSeconds = 0.0f);

    void SetMasterVolume(float volume);
    void SetBusVolume(Bus bus, float volume);
    float MasterVolume() const { return _master.load(); }
    float BusVolume(Bus bus) const { return _bus[static_cast<int>(bus)].load(); }

    // Paused, Mix writes silence and no voice moves on; resuming continues where it was.
    void SetPaused(bool paused) { _paused.store(paused); }
    bool Paused() const { return _paused.load(); }
    // Brings everything down to silence over `seconds` (quitting); FadedOut tells when it is there.
    void FadeOut(float seconds);
    bool FadedOut() const { return _fadedOut.load(); }

    // As of the last Mix (a voice queued since then counts as playing).
    bool IsPlaying(VoiceId voice) const;
    int PlayingVoices() const { return _playing.load(); }
    int SampleRate() const { return _settings.sampleRate; }
    const Settings& GetSettings() const { return _settings; }

    // The device's side: fills `frames` stereo frames (2 * frames floats).
    void Mix(float* out, int frames);

private:
    struct Command {
        enum class Kind { Play, Stop, SetVolume, StopAll, FadeOut } kind = Kind::Play;
        VoiceId voice = 0;
        ClipPtr clip;
        PlayParams params;
        float value = 0.0f, seconds = 0.0f;
    };
    struct Voice {
        VoiceId id = 0;
        ClipPtr clip;
        PlayParams params;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;      // now
        float target = 1.0f;    // where it glides to
        float gainStep = 0.0f;  // per frame
        bool stopping = false;  // ends when the gain reaches 0
        std::uint64_t started = 0;
    };

    bool push(Command c);
    void apply(Command& c);
    Voice* find(VoiceId id);
    Voice& freeVoice();
    void glide(Voice& v, float target, float seconds);
    void mixVoice(Voice& v, float* out, int frames, float busGain);
    void publish();

    Settings _settings;
    mutable std::mutex _queueMx;
    std::vector<Command> _queue;  // game thread -> Mix, guarded by _queueMx
    std::vector<Command> _taken;  // Mix's own
    std::atomic<VoiceId> _nextId{1};
    std::atomic<VoiceId> _nextTaken{1};  // every play below it has reached Mix
    std::atomic<float> _master{1.0f};
    std::atomic<float> _bus[kBusCount];
    std::atomic<bool> _paused{false};
    std::atomic<bool> _fadedOut{false};
    std::atomic<int> _playing{0};
    std::unique_ptr<std::atomic<VoiceId>[]> _live;  // the id in each voice slot, 0 when free
    // Mix's own state.
    std::vector<Voice> _voices;
    std::vector<float> _scratch;
    float _busGain[kBusCount] = {1.0f, 1.0f};
    float _masterGain = 1.0f;
    float _limiter = 1.0f;
    float _releasePerFrame = 0.0f;
    float _fade = 1.0f, _fadeStep = 0.0f;
    std::uint64_t _started = 0;
};

}  // namespace engine::audio
