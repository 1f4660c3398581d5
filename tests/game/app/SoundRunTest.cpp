// The real binary, windowed offscreen, heard through SDL's disk audio driver: the autopilot plays
// the tutorial match and the file holds the kick-off whistle at its start and the crowd's roar
// after the goal; with sound switched off in the settings it holds silence.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/GameSettings.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace {

using namespace testing_support;
using game::progress::GameSettings;

constexpr int kRate = 48000;

struct Heard {
    std::vector<float> left;  // one channel is enough: every sound is centred
    float Seconds() const { return static_cast<float>(left.size()) / kRate; }
    // Mean square over [from, to) seconds, clamped to the file.
    double Energy(float from, float to) const {
        const auto a = static_cast<std::size_t>(std::max(0.0f, from) * kRate);
        const auto b = std::min(left.size(), static_cast<std::size_t>(std::max(0.0f, to) * kRate));
        double s = 0.0;
        for (std::size_t i = a; i < b; ++i) s += static_cast<double>(left[i]) * left[i];
        return b > a ? s / static_cast<double>(b - a) : 0.0;
    }
    // The median loudness (RMS) of 50 ms pieces of [from, to): a sustained sound, not a kick's thump.
    double Level(float from, float to) const {
        std::vector<double> pieces;
        for (float t = from; t + 0.05f <= to; t += 0.05f) pieces.push_back(std::sqrt(Energy(t, t + 0.05f)));
        if (pieces.empty()) return 0.0;
        std::nth_element(pieces.begin(), pieces.begin() + static_cast<long>(pieces.size() / 2), pieces.end());
        return pieces[pieces.size() / 2];
    }
    // The share of the energy of [from, to) between `lowHz` and `highHz` (a sum of DFT bins, 10 Hz apart).
    double BandShare(float from, float to, float lowHz, float highHz) const {
        const auto a = static_cast<std::size_t>(std::max(0.0f, from) * kRate);
        const auto b = std::min(left.size(), static_cast<std::size_t>(std::max(0.0f, to) * kRate));
        if (b <= a) return 0.0;
        const std::size_t n = b - a;
        double total = 0.0;
        for (std::size_t i = a; i < b; ++i) total += static_cast<double>(left[i]) * left[i];
        double band = 0.0;
        const double binHz = static_cast<double>(kRate) / static_cast<double>(n);
        for (double f = std::ceil(lowHz / binHz) * binHz; f <= highHz; f += binHz) {
            // Goertzel: the power of one bin.
            const double w = 2.0 * 3.14159265358979 * f / kRate, c = 2.0 * std::cos(w);
            double s1 = 0.0, s2 = 0.0;
            for (std::size_t i = a; i < b; ++i) {
                const double s0 = left[i] + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            band += (s1 * s1 + s2 * s2 - c * s1 * s2) * 2.0 / static_cast<double>(n);
        }
        return total > 0.0 ? band / total : 0.0;
    }
    // The energy of the sample-to-sample change against the energy: about 0.14 for a 2.9 kHz tone,
    // a few hundredths for the crowd's murmur and the kicks' thumps.
    double Brightness(float from, float to) const {
        const auto a = static_cast<std::size_t>(std::max(0.0f, from) * kRate) + 1;
        const auto b = std::min(left.size(), static_cast<std::size_t>(std::max(0.0f, to) * kRate));
        double d = 0.0, e = 0.0;
        for (std::size_t i = a; i < b; ++i) {
            const double step = left[i] - left[i - 1];
            d += step * step;
            e += static_cast<double>(left[i]) * left[i];
        }
        return e > 0.0 ? d / e : 0.0;
    }
};

Heard readHeard(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Heard h;
    const std::size_t frames = bytes.size() / (2 * sizeof(float));
    h.left.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
        std::memcpy(&h.left[i], bytes.data() + i * 2 * sizeof(float), sizeof(float));
    return h;
}

// Seconds of the day of a log line "[2026-12-24 21:51:17.733] [info] ...".
std::optional<double> stamp(const std::string& line) {
    int hh = 0, mm = 0;
    double ss = 0.0;
    if (std::sscanf(line.c_str(), "[%*d-%*d-%*d %d:%d:%lf]", &hh, &mm, &ss) != 3) return std::nullopt;
    return hh * 3600.0 + mm * 60.0 + ss;
}

struct GameLog {
    std::vector<std::string> log;
    std::optional<double> First(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return stamp(l);
        return std::nullopt;
    }
};

// A folder the game has made its store in, past the first start, with `keys` stored (settings).
std::filesystem::path preparedData(const TempDir& dir, const std::vector<std::pair<const char*, int>>& keys) {
    const auto data = dir.Path() / "data";
    EXPECT_EQ(RunGame({"--headless", "--scene", "menu", "--quit-after", "0.1", "--data-dir", data.string()}),
              0);
    const auto db = data / "progress.db";
    StoreValue(db, "FirstTime", 1);
    for (const auto& [key, value] : keys) StoreValue(db, key, value);
    return data;
}

GameLog play(const std::filesystem::path& data, const std::filesystem::path& audio,
             const std::vector<std::string>& args) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
    std::vector<std::string> all = {"--data-dir", data.string(), "--seed", "7"};
    all.insert(all.end(), args.begin(), args.end());
    const int rc = RunGame(all);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(rc, 0);
    GameLog r;
    std::ifstream in(data / "pitchblock.log");
    for (std::string l; std::getline(in, l);) r.log.push_back(l);
    return r;
}

TEST(SoundRun, TheWhistleOpensTheMatchAndTheCrowdAnswersTheGoal) {
    TempDir dir;
    const auto audio = dir.Path() / "heard.raw";
    const auto data = preparedData(dir, {});
    // A small window draws fast enough on a software rasteriser for the autopilot to play well.
    const GameLog run =
        play(data, audio, {"--scene", "match", "--autoplay", "--window", "270x480", "--quit-after", "60"});
    const auto opened = run.First("sound on disk");
    const auto goal = run.First("goal for ");
    ASSERT_TRUE(opened) << "the disk device opened";
    ASSERT_TRUE(goal) << "a goal within the match's first minute";
    const auto last = stamp(run.log.back());
    ASSERT_TRUE(last);
    const Heard heard = readHeard(audio);
    ASSERT_GT(heard.Seconds(), 3.0f);
    // The disk driver sleeps whole milliseconds per buffer and so writes a little faster than real
    // time: the log's clock is mapped onto the file by the run's own length.
    const double scale = heard.Seconds() / (*last - *opened);
    const auto goalAt = static_cast<float>((*goal - *opened) * scale);

    // The whistle: loud, and most of its energy about 2.9 kHz over its half second, within the
    // first seconds (a slow first frame may hold it back a little); after it the crowd's murmur
    // has little there.
    float whistle = -1.0f;
    for (float t = 0.0f; t < 2.0f && whistle < 0.0f; t += 0.05f)
        if (heard.Level(t, t + 0.2f) > 0.05 && heard.BandShare(t, t + 0.2f, 2600.0f, 3100.0f) > 0.5)
            whistle = t;
    ASSERT_GE(whistle, 0.0f) << "no whistle in the first two seconds";
    EXPECT_GT(heard.BandShare(whistle, whistle + 0.35f, 2600.0f, 3100.0f), 0.5);
    EXPECT_LT(heard.BandShare(whistle + 0.8f, whistle + 1.6f, 2600.0f, 3100.0f), 0.1);

    // The crowd roars (or groans, at the computer's goal) over the bed that played before it.
    const double before = heard.Level(goalAt - 2.5f, goalAt - 0.5f);
    const double after = heard.Level(goalAt + 0.4f, goalAt + 2.4f);
    EXPECT_GT(after, 2.0 * before) << "goal at " << goalAt << " s of " << heard.Seconds();
    if (run.First("goal for the player") == goal) {
        // A roar is a broad band of voices, a groan a low one.
        EXPECT_GT(heard.BandShare(goalAt + 0.4f, goalAt + 2.4f, 1000.0f, 4000.0f), 0.15);
    }
}

TEST(SoundRun, SoundSwitchedOffInTheSettingsIsSilence) {
    TempDir dir;
    const auto data = preparedData(dir, {{GameSettings::EffectsKey, 0}, {GameSettings::MusicKey, 0}});
    const auto audio = dir.Path() / "heard.raw";
    const GameLog run = play(data, audio, {"--scene", "match", "--autoplay", "--quit-after", "4"});
    ASSERT_TRUE(run.First("sound on disk"));
    const Heard heard = readHeard(audio);
    ASSERT_GT(heard.Seconds(), 1.0f) << "the device ran";
    float loudest = 0.0f;
    for (float x : heard.left) loudest = std::max(loudest, std::abs(x));
    EXPECT_EQ(loudest, 0.0f);
}

}  // namespace
