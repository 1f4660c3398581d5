// The mixer without a device: frames pulled into a buffer the way the device's callback pulls them.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace engine::audio;

// The rate of the clips made here. The frame counts in the tests rely on the mixer running at the
// same rate: 2400 frames are 50 ms, 4800 are 100 ms.
constexpr int kRate = 48000;

// Every tone starts at phase zero, so equal tones started together add up peak on peak.
ClipPtr tone(float seconds, float amplitude = 1.0f, float hz = 440.0f) {
    auto c = std::make_shared<Clip>();
    c->sampleRate = kRate;
    c->samples.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
    return c;
}

// With a flat signal a single output sample shows the gain, with no waveform to average out.
ClipPtr constant(float seconds, float value) {
    auto c = std::make_shared<Clip>();
    c->sampleRate = kRate;
    c->samples.assign(static_cast<std::size_t>(seconds * kRate), value);
    return c;
}

// The result holds left and right in turn, so [0] is the first left sample, [1] the first right
// one and back() the last right one. Every call moves the mixer on by `frames`, also when the
// result is dropped.
std::vector<float> pull(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 0.5f);  // junk the mixer must overwrite
    m.Mix(out.data(), frames);
    return out;
}

// Largest absolute sample of both sides. Tests for silence compare it with exactly 0, so a single
// stray sample fails them.
float peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
}

// Sums in double so that long buffers lose little precision; an empty buffer gives 0 instead of
// dividing by zero.
float rms(const std::vector<float>& v) {
    double s = 0.0;
    for (float x : v) s += static_cast<double>(x) * x;
    return v.empty() ? 0.0f : static_cast<float>(std::sqrt(s / static_cast<double>(v.size())));
}

TEST(MixerTest, VoicesAreMixedIntoTheBufferAndEndWithTheirClips) {
    Mixer m;
    const VoiceId a = m.Play(tone(0.1f, 0.3f));
    const VoiceId b = m.Play(tone(0.2f, 0.3f, 660.0f));
    EXPECT_NE(a, b);
    EXPECT_TRUE(m.IsPlaying(a)) << "queued counts as playing";
    const auto first = pull(m, 2400);  // 50 ms
    EXPECT_GT(rms(first), 0.1f);
    EXPECT_EQ(m.PlayingVoices(), 2);
    // 7200 frames in all: past the 4800 of the first clip, short of the 9600 of the second.
    pull(m, 4800);  // past the first clip's end
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    pull(m, 9600);
    EXPECT_EQ(m.PlayingVoices(), 0);
    EXPECT_EQ(peak(pull(m, 512)), 0.0f) << "nothing left: silence, not the buffer's old contents";
}

TEST(MixerTest, ACentredVoiceIsEqualOnBothSidesAndPanMovesIt) {
    struct Case {
        float pan;
        bool leftLouder, rightLouder;
    };
    for (const Case& c : {Case{0.0f, false, false}, Case{-1.0f, true, false}, Case{1.0f, false, true}}) {
        Mixer m;
        PlayParams p;
        p.pan = c.pan;
        m.Play(constant(0.5f, 0.5f), p);
        pull(m, 2400);  // past the glide in
        const auto out = pull(m, 256);
        // The 0.1 margin makes "louder" mean clearly louder, so a centred voice must fail both
        // comparisons.
        EXPECT_EQ(out[0] > out[1] + 0.1f, c.leftLouder) << "pan " << c.pan;
        EXPECT_EQ(out[1] > out[0] + 0.1f, c.rightLouder) << "pan " << c.pan;
    }
}

TEST(MixerTest, ZeroVolumeAnywhereGivesSilence) {
    struct Case {
        const char* what;
        float master, effects, voice;
    };
    const Case cases[] = {
        {"master 0", 0.0f, 1.0f, 1.0f},
        {"effects bus 0", 1.0f, 0.0f, 1.0f},
        {"voice volume 0", 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer m;
        m.SetMasterVolume(c.master);
        m.SetBusVolume(Bus::Effects, c.effects);
        PlayParams p;
        p.volume = c.voice;
        // Eight full-scale tones of 200 to 900 Hz, heard from their very first frame: any gain
        // that began above zero and glided down would show in the peak.
        for (int i = 0; i < 8; ++i) m.Play(tone(0.3f, 1.0f, 200.0f + 100.0f * static_cast<float>(i)), p);
        EXPECT_EQ(peak(pull(m, 4800)), 0.0f) << c.what;
    }
}

TEST(MixerTest, TheMusicBusIsApartFromTheEffects) {
    Mixer m;
    m.SetBusVolume(Bus::Effects, 0.0f);
    PlayParams music;
    music.bus = Bus::Music;
    m.Play(tone(0.3f, 0.4f), music);
    // About 0.4 * 0.707 = 0.28 at the peak on each side, an RMS near 0.2, so 0.1 leaves room for
    // the glide in.
    EXPECT_GT(rms(pull(m, 4800)), 0.1f) << "effects off, the music plays on";
}

TEST(MixerTest, TheLimiterKeepsThirtyTwoLoudVoicesInsideFullScale) {
    Mixer m;
    // In phase, each at full scale: 32 times over without the limiter.
    for (int i = 0; i < 32; ++i) m.Play(tone(0.5f, 1.0f, 220.0f));
    float top = 0.0f;
    // 40 * 512 = 20480 frames, about 427 ms. That stays inside the 500 ms clips, so all 32 voices
    // are still there to be counted below.
    for (int block = 0; block < 40; ++block) top = std::max(top, peak(pull(m, 512)));
    EXPECT_LE(top, m.GetSettings().limiterThreshold + 1e-6f);
    EXPECT_GT(top, 0.5f) << "limited, not silenced";
    EXPECT_EQ(m.PlayingVoices(), 32);
}

TEST(MixerTest, TheLimiterLeavesAQuietVoiceAlone) {
    Mixer m;
    m.Play(constant(0.5f, 0.25f));
    pull(m, 2400);
    const auto out = pull(m, 512);
    // 0.785398 is a quarter of pi, the centre of the pan: 0.25 * 0.7071 = 0.1768. A limiter at
    // work on this voice would bring the sample below that.
    EXPECT_NEAR(out[100], 0.25f * std::cos(0.785398f), 1e-3f);
}

TEST(MixerTest, AStoppedVoiceEndsAfterItsFade) {
    Mixer m;
    PlayParams loop;
    loop.loop = true;
    const VoiceId v = m.Play(tone(0.05f, 0.5f), loop);
    // 100 ms of a 50 ms clip, so only a looping voice can still be there.
    pull(m, 4800);
    EXPECT_TRUE(m.IsPlaying(v)) << "a loop goes on past its clip";
    m.Stop(v, 0.02f);
    pull(m, 2400);  // 50 ms: the 20 ms fade is over
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(peak(pull(m, 512)), 0.0f);
}

TEST(MixerTest, PauseStopsTheOutputAndTheVoicesResumeWhereTheyWere) {
    Mixer m;
    const VoiceId v = m.Play(tone(0.2f, 0.5f));
    pull(m, 2400);
    m.SetPaused(true);
    // 20 * 512 = 10240 frames, about 213 ms. That is longer than the whole clip, so a voice that
    // moved on during the pause would have ended by now.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(peak(pull(m, 512)), 0.0f);
    EXPECT_TRUE(m.IsPlaying(v)) << "paused, not ended";
    m.SetPaused(false);
    EXPECT_GT(rms(pull(m, 2400)), 0.1f);
    // Played so far are 2400 frames before the pause and 2400 after it; these 4900 make 9700, just
    // past the clip's 9600.
    pull(m, 4900);
    EXPECT_FALSE(m.IsPlaying(v)) << "the rest of its 200 ms played after the pause";
}

TEST(MixerTest, PitchChangesHowFastAClipPlays) {
    struct Case {
        float pitch;
        int framesToEnd;  // 0.1 s clip at 48 kHz
    };
    for (const Case& c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}}) {
        Mixer m;
        PlayParams p;
        p.pitch = c.pitch;
        const VoiceId v = m.Play(constant(0.1f, 0.5f), p);
        // Stops 64 frames short of the expected end, and the next pull goes 64 beyond it, so the
        // end is pinned to a window of 128 frames. At pitch 2 the 4800 samples last 2400 frames,
        // at 0.5 they last 9600.
        pull(m, c.framesToEnd - 64);
        EXPECT_TRUE(m.IsPlaying(v)) << "pitch " << c.pitch;
        pull(m, 128);
        EXPECT_FALSE(m.IsPlaying(v)) << "pitch " << c.pitch;
    }
}

TEST(MixerTest, ANewVoiceBeyondTheLimitTakesTheOldestEffectAndKeepsTheMusic) {
    Mixer::Settings s;
    // The music counts towards this limit, so the tune and four effects are one voice too many.
    s.voices = 4;
    Mixer m(s);
    PlayParams music;
    music.bus = Bus::Music;
    music.loop = true;
    const VoiceId tune = m.Play(tone(0.5f, 0.1f), music);
    std::vector<VoiceId> effects;
    for (int i = 0; i < 4; ++i) {
        effects.push_back(m.Play(tone(1.0f, 0.1f)));
        // Lets the mixer take each play before the next is asked for, so the effects differ in
        // age. The tune is older than all of them, and its bus is what spares it.
        pull(m, 64);
    }
    EXPECT_TRUE(m.IsPlaying(tune));
    EXPECT_FALSE(m.IsPlaying(effects[0])) << "the oldest effect made room";
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(m.IsPlaying(effects[static_cast<std::size_t>(i)]));
}

TEST(MixerTest, FadingOutReachesSilenceAndSaysSo) {
    Mixer m;
    PlayParams loop;
    loop.loop = true;
    m.Play(tone(0.1f, 0.5f), loop);
    pull(m, 2400);
    m.FadeOut(0.05f);
    // No frame has been mixed since the request, so the fade cannot have moved yet.
    EXPECT_FALSE(m.FadedOut());
    // The 50 ms fade takes 2400 frames; this pulls twice that.
    pull(m, 4800);
    EXPECT_TRUE(m.FadedOut());
    EXPECT_EQ(peak(pull(m, 512)), 0.0f);
}

TEST(MixerTest, AVoiceVolumeGlidesToItsNewLevel) {
    Mixer m;
    PlayParams p;
    p.loop = true;
    p.volume = 0.2f;
    const VoiceId v = m.Play(constant(0.1f, 1.0f), p);
    pull(m, 2400);
    const float before = pull(m, 16)[0];
    m.SetVoiceVolume(v, 0.6f, 0.1f);
    // The glide lasts 0.1 s, 4800 frames. back() reads the last of the first 2400, so the level
    // must lie strictly between the old and the new.
    const float during = pull(m, 2400).back();  // halfway through the glide
    pull(m, 4800);
    const float after = pull(m, 16)[0];
    // 0.6 / 0.2 = 3. Taking the ratio cancels the pan gain, which is the same in both samples.
    EXPECT_NEAR(after / before, 3.0f, 0.01f);
    EXPECT_GT(during, before);
    EXPECT_LT(during, after);
}

TEST(MixerTest, AFullQueueRefusesInsteadOfGrowing) {
    Mixer::Settings s;
    s.maxQueuedCommands = 8;
    Mixer m(s);
    int taken = 0;
    // A refused play returns 0. Of the 20 asked for, the first 8 fill the queue and the other 12
    // are turned away.
    for (int i = 0; i < 20; ++i) taken += m.Play(tone(0.1f)) != 0 ? 1 : 0;
    EXPECT_EQ(taken, 8) << "nothing pulls (no device yet): the queue stops at its size";
    pull(m, 64);
    EXPECT_NE(m.Play(tone(0.1f)), 0u) << "room again once the mixer took them";
}

}  // namespace
