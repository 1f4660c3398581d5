/*
 * Turns queued play, stop and volume commands into limited stereo samples. The calling side pushes
 * commands under the queue lock; each Mix swaps them out, applies them to a fixed set of voice
 * slots and publishes the slots' ids for IsPlaying. It then adds up the live voices and runs the
 * sum through master volume, fade and limiter. Master and bus volumes and the pause flag bypass
 * the queue as atomics. Voice slots, limiter and fade state have no lock of their own, so only the
 * thread that calls Mix may touch them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
// Long enough that a gain change never clicks, short enough that a kick still starts sharp.
constexpr float kGlideSeconds = 0.004f;
constexpr float kHalfPi = 1.57079633f;

// std::clamp lets NaN through, so a non-finite value is replaced first; infinity therefore gives
// 0, not 1.
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
}  // namespace

Mixer::Mixer(Settings settings) : _settings(settings) {
    _settings.sampleRate = std::max(1, _settings.sampleRate);
    _settings.voices = std::max(1, _settings.voices);
    for (auto& b : _bus) b.store(1.0f);
    _voices.resize(static_cast<std::size_t>(_settings.voices));
    _live = std::make_unique<std::atomic<VoiceId>[]>(_voices.size());
    for (std::size_t i = 0; i < _voices.size(); ++i) _live[i].store(0);
    // The share of the remaining gap the limiter closes per frame. With 0.2 s at 48000 Hz it is 1
    // - exp(-1/9600), about 0.0001, so some 63% of a gap is closed after 0.2 s.
    _releasePerFrame = 1.0f - std::exp(-1.0f / (std::max(1e-4f, _settings.limiterReleaseSeconds) *
                                                static_cast<float>(_settings.sampleRate)));
    // Mix swaps these two vectors and both keep their capacity, so up to 64 commands a buffer need
    // no allocation.
    _queue.reserve(64);
    _taken.reserve(64);
}

Mixer::~Mixer() = default;

bool Mixer::push(Command c) {
    std::lock_guard<std::mutex> lock(_queueMx);
    if (_queue.size() >= _settings.maxQueuedCommands) return false;
    _queue.push_back(std::move(c));
    return true;
}

VoiceId Mixer::Play(ClipPtr clip, const PlayParams& params, VoiceId reserved) {
    // mixVoice relies on this: an empty clip would leave it no sample to read and a length of 0 to
    // wrap by.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    Command c;
    c.kind = Command::Kind::Play;
    c.voice = reserved != 0 ? reserved : _nextId.fetch_add(1);
    c.clip = std::move(clip);
    c.params = params;
    return push(std::move(c)) ? c.voice : 0;
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
    if (voice == 0) return;
    Command c;
    c.kind = Command::Kind::Stop;
    c.voice = voice;
    c.seconds = fadeSeconds;
    push(std::move(c));
}

void Mixer::SetVoiceVolume(VoiceId voice, float volume, float glideSeconds) {
    if (voice == 0) return;
    Command c;
    c.kind = Command::Kind::SetVolume;
    c.voice = voice;
    c.value = volume;
    c.seconds = glideSeconds;
    push(std::move(c));
}

void Mixer::StopAll(float fadeSeconds) {
    Command c;
    c.kind = Command::Kind::StopAll;
    c.seconds = fadeSeconds;
    push(std::move(c));
}

void Mixer::FadeOut(float seconds) {
    Command c;
    c.kind = Command::Kind::FadeOut;
    c.seconds = seconds;
    push(std::move(c));
}

void Mixer::SetMasterVolume(float volume) { _master.store(clamp01(volume)); }
void Mixer::SetBusVolume(Bus bus, float volume) { _bus[static_cast<int>(bus)].store(clamp01(volume)); }

bool Mixer::IsPlaying(VoiceId voice) const {
    if (voice == 0) return false;
    // A number this high has not reached a slot yet, so the queue is searched for its play; one
    // that is only reserved gives false.
    if (voice >= _nextTaken.load()) {  // queued, or only reserved
        std::lock_guard<std::mutex> lock(_queueMx);
        return std::any_of(_queue.begin(), _queue.end(), [voice](const Command& c) {
            return c.kind == Command::Kind::Play && c.voice == voice;
        });
    }
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (_live[i].load() == voice) return true;
    return false;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

// Always finds a slot, since the constructor keeps at least one. When loops and music fill them
// all, the oldest of those gives way.
Mixer::Voice& Mixer::freeVoice() {
    for (auto& v : _voices)
        if (v.id == 0) return v;
    // All busy: the oldest effect makes room (music and loops are kept while an effect can go).
    Voice* oldest = nullptr;
    for (auto& v : _voices) {
        const bool keep = v.params.loop || v.params.bus == Bus::Music;
        if (!keep && (!oldest || v.started < oldest->started)) oldest = &v;
    }
    if (!oldest)
        for (auto& v : _voices)
            if (!oldest || v.started < oldest->started) oldest = &v;
    return *oldest;
}

// Starts from the present gain, so a glide that interrupts another does not jump. From 0 to 1 in
// 0.004 s at 48000 Hz takes 192 frames, a step of about 0.0052.
void Mixer::glide(Voice& v, float target, float seconds) {
    v.target = target;
    const float frames = std::max(1.0f, seconds * static_cast<float>(_settings.sampleRate));
    v.gainStep = std::abs(target - v.gain) / frames;
}

void Mixer::apply(Command& c) {
    switch (c.kind) {
        case Command::Kind::Play: {
            if (c.voice >= _nextTaken.load()) _nextTaken.store(c.voice + 1);
            Voice& v = freeVoice();
            v = Voice{};
            v.id = c.voice;
            v.clip = std::move(c.clip);
            v.params = c.params;
            v.params.pitch = std::clamp(std::isfinite(c.params.pitch) ? c.params.pitch : 1.0f, 0.05f, 8.0f);
            v.params.pan = std::clamp(std::isfinite(c.params.pan) ? c.params.pan : 0.0f, -1.0f, 1.0f);
            // Clip samples to advance per output frame: a 44100 Hz clip at pitch 2 in a 48000 Hz
            // mix moves 1.8375 samples a frame.
            v.step = static_cast<double>(v.params.pitch) * v.clip->sampleRate / _settings.sampleRate;
            v.started = ++_started;
            glide(v, clamp01(c.params.volume), std::max(kGlideSeconds, c.params.fadeInSeconds));
            break;
        }
        case Command::Kind::Stop:
            if (Voice* v = find(c.voice)) {
                v->stopping = true;
                glide(*v, 0.0f, std::max(kGlideSeconds, c.seconds));
            }
            break;
        case Command::Kind::SetVolume:
            // A stopping voice ignores volume changes, because a new target above 0 would keep it
            // from ending.
            if (Voice* v = find(c.voice); v && !v->stopping)
                glide(*v, clamp01(c.value), std::max(kGlideSeconds, c.seconds));
            break;
        case Command::Kind::StopAll:
            for (auto& v : _voices) {
                if (v.id == 0) continue;
                v.stopping = true;
                glide(v, 0.0f, std::max(kGlideSeconds, c.seconds));
            }
            break;
        case Command::Kind::FadeOut: {
            const float frames = std::max(1.0f, c.seconds * static_cast<float>(_settings.sampleRate));
            // The larger step wins, so a second, slower fade cannot stretch one already running.
            _fadeStep = std::max(_fadeStep, _fade / frames);
            break;
        }
    }
}

void Mixer::mixVoice(Voice& v, float* out, int frames, float busGain) {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    // Maps pan -1..1 to an angle of 0 to a quarter turn: at -1 the cosine gives left 1 and the
    // sine gives right 0.
    const float angle = (v.params.pan + 1.0f) * 0.5f * kHalfPi;
    // Equal power: a centred voice has 0.707 on each side, so panning never changes loudness.
    const float left = std::cos(angle);
    const float right = std::sin(angle);
    for (int i = 0; i < frames; ++i) {
        // The min and max land exactly on the target, which is what makes this inequality turn
        // false and lets a stopping voice free its slot on the next frame.
        if (v.gain != v.target) {
            v.gain = v.gain < v.target ? std::min(v.target, v.gain + v.gainStep)
                                       : std::max(v.target, v.gain - v.gainStep);
        } else if (v.stopping && v.gain <= 0.0f) {
            v.id = 0;
            return;
        }
        if (v.position >= length) {
            if (!v.params.loop) {
                v.id = 0;
                return;
            }
            // Keeps the fraction past the end, so the loop stays in time: at length 100, position
            // 101.5 becomes 1.5. A step longer than the whole clip wraps correctly too.
            v.position = std::fmod(v.position, length);
        }
        const std::size_t i0 = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // The last sample of a loop blends into its first; a one-shot has no next sample and holds
        // its last.
        if (i1 >= s.size()) i1 = v.params.loop ? 0 : i0;
        const float x = (s[i0] + (s[i1] - s[i0]) * frac) * v.gain * busGain;
        out[2 * i] += x * left;
        out[2 * i + 1] += x * right;
        v.position += v.step;
    }
}

void Mixer::publish() {
    int playing = 0;
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        _live[i].store(_voices[i].id);
        if (_voices[i].id != 0) ++playing;
    }
    _playing.store(playing);
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * frames, 0.0f);
    {
        // Applied and published under the lock, so IsPlaying never sees a voice between the two.
        std::lock_guard<std::mutex> lock(_queueMx);
        // `_taken` was cleared by the previous call, so the swap also leaves the queue empty for
        // new commands.
        _taken.swap(_queue);
        for (auto& c : _taken) apply(c);
        publish();
    }
    _taken.clear();
    // Commands are taken even while paused, so the queue does not fill up; new voices get their
    // slots but neither position nor gain moves.
    if (_paused.load()) {
        publish();
        return;
    }
    // Bus and master volumes move once per buffer; the limiter smooths the step.
    for (int b = 0; b < kBusCount; ++b) _busGain[b] = _bus[b].load();
    _masterGain = _master.load();
    for (auto& v : _voices)
        if (v.id != 0) mixVoice(v, out, frames, _busGain[static_cast<int>(v.params.bus)]);
    const float threshold = std::clamp(_settings.limiterThreshold, 0.01f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * _masterGain * _fade;
        float r = out[2 * i + 1] * _masterGain * _fade;
        const float peak = std::max(std::abs(l), std::abs(r));
        // One gain serves both channels, which keeps the stereo balance. With a threshold of
        // 0.891, a peak of 1.782 allows 0.5.
        const float allowed = peak > threshold ? threshold / peak : 1.0f;
        _limiter = allowed < _limiter ? allowed : _limiter + (allowed - _limiter) * _releasePerFrame;
        l *= _limiter;
        r *= _limiter;
        // The limiter runs first, so this clamp is a last bound, and a non-finite sample comes out
        // as silence.
        out[2 * i] = std::isfinite(l) ? std::clamp(l, -1.0f, 1.0f) : 0.0f;
        out[2 * i + 1] = std::isfinite(r) ? std::clamp(r, -1.0f, 1.0f) : 0.0f;
        if (_fadeStep > 0.0f) _fade = std::max(0.0f, _fade - _fadeStep);
    }
    // Set only once the buffer holding the end of the fade is fully written.
    if (_fadeStep > 0.0f && _fade <= 0.0f) _fadedOut.store(true);
    // Publishes again so that voices which ended within this buffer stop counting as playing.
    publish();
}

}  // namespace engine::audio
