// The game's sounds as the table makes them: one recipe per sound, each rendered to a clip that
// is heard (not silent, not clipped), the same every time, loops that close without a click.
#include "game/foundation/SoundTable.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace game::foundation;

float peak(const engine::audio::Clip& c) {
    float p = 0.0f;
    for (float v : c.samples) p = std::max(p, std::abs(v));
    return p;
}

// Sign changes per second: a rough measure of how bright a sound is.
float crossings(const engine::audio::Clip& c) {
    int n = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i)
        n += (c.samples[i - 1] < 0.0f) != (c.samples[i] < 0.0f);
    return static_cast<float>(n) / c.Seconds();
}

TEST(SoundTableTest, EverySoundHasOneRecipeInItsPlaceWithAUniqueName) {
    const auto& table = SoundRecipes();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(Sound::Count));
    std::set<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(table[i].sound), i);
        EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
        EXPECT_FALSE(table[i].layers.empty() && table[i].melodies.empty()) << table[i].name;
    }
}

TEST(SoundTableTest, EveryClipIsHeardAtItsGainAndIsTheSameEachTime) {
    for (const SoundRecipe& r : SoundRecipes()) {
        const engine::audio::Clip clip = Synthesize(r, 24000);
        EXPECT_EQ(clip.sampleRate, 24000);
        EXPECT_NEAR(clip.Seconds(), r.seconds, 0.01f) << r.name;
        EXPECT_NEAR(peak(clip), r.gain, 1e-3f) << r.name << ": normalised, never past full scale";
        EXPECT_EQ(clip.samples, Synthesize(r, 24000).samples) << r.name << ": seeded, repeatable";
    }
}

TEST(SoundTableTest, ALoopRunsFromItsEndIntoItsStartWithoutAJump) {
    for (const SoundRecipe& r : SoundRecipes()) {
        if (!r.loop) continue;
        const engine::audio::Clip clip = Synthesize(r);
        float steepest = 0.0f;  // the largest step inside the clip
        for (std::size_t i = 1; i < clip.samples.size(); ++i)
            steepest = std::max(steepest, std::abs(clip.samples[i] - clip.samples[i - 1]));
        const float seam = std::abs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(seam, steepest + 1e-4f) << r.name;
    }
}

TEST(SoundTableTest, AHardKickIsBrighterThanASoftOne) {
    const auto soft = Synthesize(RecipeOf(Sound::KickSoft));
    const auto hard = Synthesize(RecipeOf(Sound::KickHard));
    EXPECT_GT(crossings(hard), 1.5f * crossings(soft));
    EXPECT_GT(RecipeOf(Sound::KickHard).gain, RecipeOf(Sound::KickSoft).gain);
}

TEST(SoundTableTest, TheWhistleSitsHighAndTheCrowdIsALoopOfEffects) {
    EXPECT_GT(crossings(Synthesize(RecipeOf(Sound::Whistle))), 4000.0f) << "about 2.9 kHz: 5800 crossings";
    EXPECT_TRUE(RecipeOf(Sound::CrowdBed).loop);
    EXPECT_EQ(RecipeOf(Sound::CrowdBed).bus, engine::audio::Bus::Effects);
    EXPECT_TRUE(RecipeOf(Sound::MenuTune).loop);
    EXPECT_EQ(RecipeOf(Sound::MenuTune).bus, engine::audio::Bus::Music);
}

TEST(SoundTableTest, TheCrowdAnswersAGoalLouderThanItsMurmur) {
    auto level = [](Sound s) {
        const auto c = Synthesize(RecipeOf(s));
        // The median of 50 ms pieces: the sustained level, not the attack or the tail.
        std::vector<float> pieces;
        for (std::size_t i = 0; i + 2400 <= c.samples.size(); i += 2400) {
            double e = 0.0;
            for (std::size_t j = i; j < i + 2400; ++j) e += static_cast<double>(c.samples[j]) * c.samples[j];
            pieces.push_back(static_cast<float>(std::sqrt(e / 2400.0)));
        }
        std::sort(pieces.begin(), pieces.end());
        return pieces[pieces.size() / 2];
    };
    const float bed = level(Sound::CrowdBed);
    // Measured from the clips; in play the bed is quieter still, except near a goal.
    EXPECT_GT(level(Sound::Roar), 2.0f * bed);
    EXPECT_GT(level(Sound::Groan), 2.0f * bed);
}
}  // namespace
