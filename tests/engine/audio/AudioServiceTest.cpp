// The audio service: named sounds made on a worker once output starts, plays that wait for their
// sound, silence where no device is to be had.
#include "engine/audio/AudioService.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using namespace engine;
using audio::AudioService;
using audio::Clip;

// A flat signal lets a test tell by level alone which sound it hears: 0.2 for "low", 0.4 for
// "high".
Clip made(float value) {
    Clip c;
    c.samples.assign(4800, value);
    return c;
}

// Plays the device's part by pulling frames by hand, two floats a frame, and returns the largest
// absolute sample of either side. Each call also moves the voices on, which is why some tests call
// it and drop the result.
float loudest(audio::Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    m.Mix(out.data(), frames);
    float p = 0.0f;
    for (float x : out) p = std::max(p, std::abs(x));
    return p;
}

class AudioServiceTest : public ::testing::Test {
protected:
    // Declared ahead of `audio`, whose initialiser asks this engine for the service; members are
    // initialised in declaration order.
    core::Engine engine{core::EngineSettings{1, 0.02f}};
    AudioService& audio = engine.Service<AudioService>();
    // Written by the maker on whichever thread runs it, so it is read only after MakeSoundsNow()
    // has returned.
    std::thread::id makerThread;
    void setTwoSounds() {
        audio.SetSounds({"low", "high"}, [this](std::size_t i) {
            makerThread = std::this_thread::get_id();
            return made(i == 0 ? 0.2f : 0.4f);
        });
    }
};

TEST_F(AudioServiceTest, SoundsAreFoundByNameAndMadeOnlyWhenAsked) {
    setTwoSounds();
    EXPECT_EQ(audio.IndexOf("high"), 1);
    EXPECT_EQ(audio.IndexOf("none"), -1);
    EXPECT_EQ(audio.GetClip(0), nullptr) << "nothing made before output starts";
    audio.MakeSoundsNow();
    ASSERT_NE(audio.GetClip(1), nullptr);
    // Index 1 is "high", so its samples must be 0.4; the 0.2 of "low" here would mean names and
    // clips had been crossed.
    EXPECT_FLOAT_EQ(audio.GetClip(1)->samples[10], 0.4f);
}

TEST_F(AudioServiceTest, APlayWaitsForItsSoundAndStartsOnceItIsMade) {
    setTwoSounds();
    const audio::VoiceId v = audio.Play(1);
    EXPECT_NE(v, 0u);
    EXPECT_TRUE(audio.IsPlaying(v));
    engine.Tick(0.02f);
    EXPECT_EQ(loudest(audio.GetMixer(), 512), 0.0f) << "not made yet";
    audio.MakeSoundsNow();
    engine.Tick(0.02f);
    loudest(audio.GetMixer(), 480);  // the glide in
    // A centred voice reaches each side at cos(45°), so "high" gives about 0.4 * 0.707 = 0.28.
    // "low" would give only 0.14 and fail, so this also proves that the right sound started.
    EXPECT_GT(loudest(audio.GetMixer(), 512), 0.2f);
    EXPECT_TRUE(audio.IsPlaying(v)) << "the handle given while waiting is the voice's";
    audio.Stop(v);
    // A stopped voice ends while frames are being mixed, so some must be pulled before its handle
    // is asked about.
    loudest(audio.GetMixer(), 512);
    EXPECT_FALSE(audio.IsPlaying(v));
}

TEST_F(AudioServiceTest, LowMemoryDropsTheSoundsNoVoicePlaysAndAPlayMakesItsOwnAgain) {
    int makes = 0;
    audio.SetSounds({"low", "high"}, [&makes](std::size_t i) {
        ++makes;
        return made(i == 0 ? 0.2f : 0.4f);
    });
    audio.MakeSoundsNow();
    ASSERT_EQ(makes, 2);
    const audio::ClipPtr playing = audio.GetClip(1);  // as a voice holds the sound it plays
    // Two clips of 4800 floats; after the drop only the one still held here counts.
    EXPECT_EQ(audio.SoundBytes(), 2u * 4800u * sizeof(float));
    audio.DropSounds();
    EXPECT_EQ(audio.GetClip(0), nullptr) << "nothing plays it: made again when wanted";
    EXPECT_EQ(audio.GetClip(1), playing) << "a playing sound stays";
    EXPECT_EQ(audio.SoundBytes(), 4800u * sizeof(float));

    const audio::VoiceId v = audio.Play(0);
    ASSERT_NE(v, 0u);
    // The worker needs real time, so each tick is followed by a short sleep. The bound makes a
    // clip that never arrives fail the assertion below instead of hanging the run.
    for (int i = 0; i < 500 && !audio.GetClip(0); ++i) {
        engine.Tick(0.02f);  // before output starts a one-shot waits as long as it takes
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(audio.GetClip(0), nullptr) << "made again on the worker";
    EXPECT_EQ(makes, 3) << "only the sound asked for";
    engine.Tick(0.02f);
    loudest(audio.GetMixer(), 480);  // the glide in
    // "low" at the centre gives about 0.2 * 0.707 = 0.14.
    EXPECT_GT(loudest(audio.GetMixer(), 512), 0.1f) << "the waiting play starts";
    EXPECT_TRUE(audio.IsPlaying(v));
}

TEST_F(AudioServiceTest, ASilentRunRefusesEveryPlay) {
    setTwoSounds();
    audio.SetSilent();
    audio.MakeSoundsNow();
    // The clip is made and the index valid, so silence alone is what refuses this play.
    EXPECT_EQ(audio.Play(0), 0u);
    EXPECT_FALSE(audio.StartOutput());
    // IndexOf() gives -1 for an unknown name, and that too comes back as the null handle 0.
    EXPECT_EQ(audio.Play(-1), 0u);
}

TEST_F(AudioServiceTest, NoDeviceMeansSilenceAfterOneWarning) {
    core::log::Capture logged;
    // SDL takes its audio driver from this variable, so an unknown name makes opening fail on any
    // machine. It is unset right after the attempts, as the environment is shared by the whole
    // test process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setTwoSounds();
    // Asked for before output starts, so there is a waiting play to lose when opening fails.
    const audio::VoiceId waiting = audio.Play(0);
    EXPECT_FALSE(audio.StartOutput());
    EXPECT_FALSE(audio.StartOutput()) << "asked again, nothing new";
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio.Silent());
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_FALSE(audio.IsPlaying(waiting)) << "what waited is dropped";
    EXPECT_EQ(audio.Play(1), 0u);
    EXPECT_EQ(logged.Count(core::log::Level::Warning), 1);
    EXPECT_EQ(logged.Count(core::log::Level::Error), 0);
}

TEST_F(AudioServiceTest, ADeviceGetsTheSoundsMadeOnAWorkerAndFadesOutOnQuit) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setTwoSounds();
    // The result is kept so that the variable is unset before GTEST_SKIP() can leave the test.
    const bool opened = audio.StartOutput();
    unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not there";
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_GT(audio.BufferFrames(), 0);
    EXPECT_LE(audio.BufferFrames(), 960) << "at most 20 ms a buffer at 48 kHz";
    audio.MakeSoundsNow();  // joins the worker
    ASSERT_NE(audio.GetClip(1), nullptr);
    EXPECT_NE(makerThread, std::this_thread::get_id());
    audio::PlayParams loop;
    // The clip is only 4800 samples, 0.1 s at 48 kHz. Looping keeps the voice from ending by
    // itself while the dummy device pulls.
    loop.loop = true;
    const audio::VoiceId v = audio.Play(1, loop);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.SetPaused(true);
    EXPECT_TRUE(audio.GetMixer().Paused());
    audio.SetPaused(false);
    audio.FadeOutAndWait(0.05f);
    // The dummy device pulls on its own thread; give a slow (sanitised) run its time.
    for (int i = 0; i < 500 && !audio.GetMixer().FadedOut(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(audio.GetMixer().FadedOut());
}

}  // namespace
