// The cost of the game's sound.
//
//   bench_audio              the mixer's CPU time per second of sound with 16 and 32 voices of the
//                            game's own sounds (looped, pitched, panned), as a share of one core;
//                            the delay from a play on the game's thread to its first sample leaving
//                            the mixer, with a device thread pulling 512-frame buffers in real time;
//                            the time to make the whole sound table (done on a worker at start)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "game/foundation/SoundTable.h"

namespace {

using namespace engine::audio;
using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<ClipPtr> makeTable(double* ms) {
    const auto t0 = Clock::now();
    std::vector<ClipPtr> clips;
    for (const auto& r : game::foundation::SoundRecipes())
        clips.push_back(std::make_shared<const Clip>(game::foundation::Synthesize(r)));
    *ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return clips;
}

// CPU seconds the mixer spends per second of sound with `voices` voices always playing.
double mixCost(const std::vector<ClipPtr>& clips, int voices, int seconds) {
    Mixer::Settings s;
    s.voices = voices;
    Mixer m(s);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pitch(0.8f, 1.25f), pan(-1.0f, 1.0f);
    for (int i = 0; i < voices; ++i) {
        PlayParams p;
        p.loop = true;  // every voice busy for the whole run
        p.pitch = pitch(rng);
        p.pan = pan(rng);
        p.volume = 0.8f;
        m.Play(clips[static_cast<std::size_t>(i) % clips.size()], p);
    }
    constexpr int kFrames = 512;
    std::vector<float> out(2 * kFrames);
    const int buffers = seconds * m.SampleRate() / kFrames;
    m.Mix(out.data(), kFrames);  // the plays taken
    const double t0 = threadCpuSeconds();
    for (int b = 0; b < buffers; ++b) m.Mix(out.data(), kFrames);
    const double cpu = threadCpuSeconds() - t0;
    return cpu / (static_cast<double>(buffers) * kFrames / m.SampleRate());
}

struct Delays {
    std::vector<double> ms;
    double Percentile(double p) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0.0
                          : ms[std::min(ms.size() - 1,
                                        static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    }
};

// A device thread pulls a buffer every buffer's length; the game's thread plays a click at random
// moments. The delay runs from the play to the moment the buffer holding its first sample is
// handed to the device, plus that sample's place in it.
Delays eventDelay(int events) {
    constexpr int kFrames = 512;
    Mixer m;
    const double bufferSeconds = static_cast<double>(kFrames) / m.SampleRate();
    auto click = std::make_shared<Clip>();
    click->samples.assign(480, 1.0f);
    std::atomic<bool> stop{false};
    std::mutex mx;
    std::vector<std::pair<VoiceId, Clock::time_point>> asked;  // guarded by mx
    Delays out;
    std::thread device([&] {
        std::vector<float> buf(2 * kFrames);
        auto next = Clock::now();
        while (!stop.load()) {
            m.Mix(buf.data(), kFrames);
            const auto handed = Clock::now();
            int first = -1;
            for (int i = 0; i < kFrames && first < 0; ++i)
                if (buf[2 * static_cast<std::size_t>(i)] != 0.0f) first = i;
            if (first >= 0) {
                std::lock_guard<std::mutex> lock(mx);
                for (auto& [id, when] : asked) {
                    if (id == 0) continue;
                    out.ms.push_back(std::chrono::duration<double, std::milli>(handed - when).count() +
                                     1000.0 * first / m.SampleRate());
                    id = 0;
                }
            }
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bufferSeconds));
            std::this_thread::sleep_until(next);
        }
    });
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> gapMs(30, 60);  // each click over before the next
    PlayParams p;
    p.fadeInSeconds = 0.0f;
    for (int e = 0; e < events; ++e) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(rng)));
        std::lock_guard<std::mutex> lock(mx);
        asked.emplace_back(m.Play(click, p), Clock::now());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.store(true);
    device.join();
    return out;
}

}  // namespace

int main() {
    double makeMs = 0.0;
    const std::vector<ClipPtr> clips = makeTable(&makeMs);
    std::size_t samples = 0;
    for (const auto& c : clips) samples += c->samples.size();
    std::printf(
        "sound table: %zu sounds, %.1f s of sound, made in %.1f ms (on a worker, after the first frame)\n",
        clips.size(), static_cast<double>(samples) / 48000.0, makeMs);
    for (int voices : {16, 32}) {
        const double share = mixCost(clips, voices, 20);
        std::printf(
            "mixer, %d voices: %.3f ms of CPU per second of sound = %.3f%% of one core (goal < 1%%)\n",
            voices, share * 1000.0, share * 100.0);
    }
    Delays d = eventDelay(200);
    std::printf(
        "event to first sample (512-frame buffers, %.1f ms each): median %.1f ms, 95th percentile %.1f ms, "
        "max %.1f ms over %zu plays (goal: one buffer, at most 20 ms)\n",
        512.0 * 1000.0 / 48000.0, d.Percentile(0.5), d.Percentile(0.95), d.Percentile(1.0), d.ms.size());
    return 0;
}
