#include "engine/audio/AudioService.h"

#include <algorithm>
#include <chrono>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::audio {

namespace log = engine::core::log;

namespace {
// A one-shot that waited this long for its sound is dropped: heard late it would be wrong.
constexpr float kOneShotWaitSeconds = 0.5f;
// About 10.7 ms at 48 kHz: the delay from a play to its first sample stays within one buffer.
constexpr int kBufferFrames = 512;
}  // namespace

AudioService::AudioService(core::Engine&) : Service(core::FramePhase::GameCode) {
    _lowMemory = core::RebuildableCaches::Add(
        {"synthesised sounds", [this] { return SoundBytes(); }, [this] { DropSounds(); }});
}

AudioService::~AudioService() {
    _lowMemory = {};
    _stopMaking.store(true);
    if (_maker.joinable()) _maker.join();
    if (_device != 0) SDL_CloseAudioDevice(_device);
}

AudioService* AudioService::Current() {
    core::Engine* e = core::Engine::Current();
    return e ? &e->Service<AudioService>() : nullptr;
}

void AudioService::SetSounds(std::vector<std::string> names, Maker make) {
    if (_maker.joinable()) return;  // the worker reads them
    _names = std::move(names);
    _make = std::move(make);
    std::lock_guard<std::mutex> lock(_clipsMx);
    _clips.assign(_names.size(), nullptr);
}

int AudioService::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name) return static_cast<int>(i);
    return -1;
}

ClipPtr AudioService::GetClip(int index) const {
    std::lock_guard<std::mutex> lock(_clipsMx);
    if (index < 0 || static_cast<std::size_t>(index) >= _clips.size()) return nullptr;
    return _clips[static_cast<std::size_t>(index)];
}

void AudioService::store(std::size_t index, Clip clip) {
    auto made = std::make_shared<const Clip>(std::move(clip));
    std::lock_guard<std::mutex> lock(_clipsMx);
    if (index < _clips.size() && !_clips[index]) {
        _clips[index] = std::move(made);
        _madeCount.fetch_add(1);
    }
}

void AudioService::makeAll() {
    for (std::size_t i = 0; i < _names.size() && !_stopMaking.load(); ++i) {
        if (GetClip(static_cast<int>(i))) continue;
        store(i, _make(i));
    }
}

void AudioService::MakeSoundsNow() {
    if (_maker.joinable()) _maker.join();
    if (_make) makeAll();
}

void AudioService::startMaking() {
    if (!_make || _makerBusy.load()) return;
    if (_maker.joinable()) _maker.join();  // one that made sounds asked for after a drop
    _makerBusy.store(true);
    _maker = std::thread([this] {
        const auto t0 = std::chrono::steady_clock::now();
        makeAll();
        log::Info("{} sounds made in {:.0f} ms", _names.size(),
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        _makerBusy.store(false);
    });
}

void AudioService::DropSounds() {
    std::lock_guard<std::mutex> lock(_clipsMx);
    for (ClipPtr& c : _clips) {
        if (c && c.use_count() == 1) {  // a voice holds the ones it plays
            c.reset();
            _dropped.store(true);  // only sounds once made are made again on demand
        }
    }
}

std::size_t AudioService::SoundBytes() const {
    std::lock_guard<std::mutex> lock(_clipsMx);
    std::size_t n = 0;
    for (const ClipPtr& c : _clips)
        if (c) n += c->samples.size() * sizeof(float);
    return n;
}

void AudioService::remakeWaited() {
    if (!_dropped.load() || _makerBusy.load() || !_make || _stopMaking.load()) return;
    std::vector<std::size_t> wanted;
    for (const Waiting& w : _waiting)
        if (!GetClip(w.index)) wanted.push_back(static_cast<std::size_t>(w.index));
    if (wanted.empty()) return;
    if (_maker.joinable()) _maker.join();  // done: it is not busy
    _makerBusy.store(true);
    _maker = std::thread([this, wanted = std::move(wanted)] {
        for (std::size_t i : wanted)
            if (!_stopMaking.load() && !GetClip(static_cast<int>(i))) store(i, _make(i));
        _makerBusy.store(false);
    });
}

VoiceId AudioService::Play(int index, const PlayParams& params) {
    if (_silent || index < 0 || static_cast<std::size_t>(index) >= _names.size()) return 0;
    if (ClipPtr clip = GetClip(index)) return _mixer.Play(std::move(clip), params);
    const VoiceId voice = _mixer.Reserve();
    _waiting.push_back({index, voice, params, 0.0f});
    return voice;
}

void AudioService::Stop(VoiceId voice, float fadeSeconds) {
    std::erase_if(_waiting, [voice](const Waiting& w) { return w.voice == voice; });
    _mixer.Stop(voice, fadeSeconds);
}

void AudioService::SetVoiceVolume(VoiceId voice, float volume, float glideSeconds) {
    for (auto& w : _waiting)
        if (w.voice == voice) w.params.volume = volume;
    _mixer.SetVoiceVolume(voice, volume, glideSeconds);
}

bool AudioService::IsPlaying(VoiceId voice) const {
    for (const auto& w : _waiting)
        if (w.voice == voice) return true;
    return _mixer.IsPlaying(voice);
}

void AudioService::Step(float dt) {
    if (_waiting.empty()) return;
    remakeWaited();
    // Every play waiting now found its sound missing the last time round, or on being asked for;
    // unless a sound was made since, none has one yet. Without output the waits do not count
    // either (a run that never starts it keeps its plays waiting), so nothing is left to do.
    const std::uint64_t made = _madeCount.load();
    const bool anyMade = made != _madeSeen;
    _madeSeen = made;
    if (!anyMade && !_started) return;
    std::erase_if(_waiting, [&](Waiting& w) {
        if (ClipPtr clip = anyMade ? GetClip(w.index) : nullptr) {
            _mixer.Play(std::move(clip), w.params, w.voice);
            return true;
        }
        // Before output starts the wait does not count: the first frame may take its time.
        if (_started) w.waited += dt;
        return !w.params.loop && w.waited > kOneShotWaitSeconds;
    });
}

bool AudioService::StartOutput() {
    if (_started) return _device != 0;
    _started = true;
    if (_silent) return false;
    startMaking();  // beside the device's opening
    if (!openDevice()) {
        _silent = true;
        _stopMaking.store(true);
        _waiting.clear();
        return false;
    }
    return true;
}

void AudioService::callback(void* self, std::uint8_t* stream, int len) {
    auto* me = static_cast<AudioService*>(self);
    me->_mixer.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

bool AudioService::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("no sound: the audio system did not start ({})", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = _mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioService::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, the mixer keeps its own format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        log::Warning("no sound: no audio device could be opened ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _bufferFrames = have.samples;
    log::Info("sound on {} at {} Hz, {} frames a buffer", SDL_GetCurrentAudioDriver(), have.freq,
              have.samples);
    SDL_PauseAudioDevice(_device, _mixer.Paused() ? 1 : 0);
    return true;
}

void AudioService::SetPaused(bool paused) {
    _mixer.SetPaused(paused);
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void AudioService::FadeOutAndWait(float seconds) {
    _mixer.FadeOut(seconds);
    if (_device == 0 || _mixer.Paused()) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds + 0.05f);
    while (!_mixer.FadedOut() && std::chrono::steady_clock::now() < until) SDL_Delay(5);
    SDL_PauseAudioDevice(_device, 1);
}

}  // namespace engine::audio
