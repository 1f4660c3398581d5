/*
 * Turns a table of recipes into audio samples by pure calculation. Small helpers fill in Layer and
 * Melody values, and makeTable gathers them into rows sorted by Sound, so that a sound's value is
 * its index. Synthesize sizes a buffer from a recipe, has render add the layers and notes into it,
 * folds a loop's tail back onto its start and scales the peak. The constant table is the only
 * state kept between calls, and noise seeds follow from the sound and the layer's place, so the
 * same recipe and rate give the same samples.
 */
#include "game/foundation/SoundTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game::foundation {

namespace {

using engine::audio::Bus;
constexpr float kTwoPi = 6.28318531f;

// A pea whistle: a bright tone with the pea's fast trill.
Layer whistle(float start, float length) {
    // Tremolo and vibrato share 27 Hz and both start at phase zero in render, so volume and pitch
    // wobble together: where the pitch is 1.2 % up, the volume is down to 0.45. Changing one rate
    // alone makes them drift apart.
    return Layer{.wave = Wave::Sine,
                 .start = start,
                 .length = length,
                 .freq = 2900.0f,
                 .freqEnd = 2750.0f,
                 .gain = 1.0f,
                 .attack = 0.01f,
                 .release = 0.04f,
                 .tremolo = 27.0f,
                 .tremoloDepth = 0.55f,
                 .vibrato = 27.0f,
                 .vibratoDepth = 0.012f};
}

// Crowd noise: noise in the band of many voices, swelling slowly.
Layer crowd(float start, float length, float gain, float attack, float swellHz, float low, float high) {
    // The release is capped at 40 % of the length so that a short swell keeps its body: 1.0 s
    // fades over 0.4 s, 6.0 s over 0.8 s. `low` feeds the highpass and `high` the lowpass, so
    // `low` has to be the smaller.
    return Layer{.wave = Wave::Noise,
                 .start = start,
                 .length = length,
                 .gain = gain,
                 .attack = attack,
                 .release = std::min(0.8f, length * 0.4f),
                 .lowpass = high,
                 .highpass = low,
                 .tremolo = swellHz,
                 .tremoloDepth = 0.35f};
}

// A struck tone dying away with time constant `decay`. It ends after five of them, when under 1 %
// of the level is left for the short release to take to zero; a decay of 0.12 s thus lasts 0.6 s.
Layer bell(float freq, float start, float decay, float gain = 1.0f) {
    return Layer{.wave = Wave::Sine,
                 .start = start,
                 .length = decay * 5.0f,
                 .freq = freq,
                 .gain = gain,
                 .attack = 0.002f,
                 .decay = decay,
                 .release = 0.02f};
}

// `beats` may be shorter than `notes` or empty, as Synthesize takes 1 for a missing entry. A decay
// of 0 holds each note until its release.
Melody tune(float root, float beat, std::vector<int> notes, std::vector<int> beats, Wave wave, float gain,
            float decay) {
    Melody m;
    m.rootHz = root;
    m.beatSeconds = beat;
    m.notes = std::move(notes);
    m.beats = std::move(beats);
    // Start, length and frequency keep their defaults because Synthesize replaces them for each
    // note. A sine has no overtones to soften, so it goes unfiltered.
    m.voice = Layer{.wave = wave,
                    .gain = gain,
                    .attack = 0.006f,
                    .decay = decay,
                    .release = 0.03f,
                    .lowpass = wave == Wave::Sine ? 0.0f : 3200.0f};
    return m;
}

// Each Sound before Count needs exactly one row, because RecipeOf uses the value as an index; a
// missing or doubled row would shift the sounds after it. In a melody loop the notes have to fill
// `seconds`: the menu tune has 32 notes of 0.2 s over 16 of 0.4 s, both 6.4 s.
std::vector<SoundRecipe> makeTable() {
    constexpr int R = Melody::kRest;
    // Layer gains count only against each other within a row, since Synthesize scales the finished
    // clip to the row's own gain.
    std::vector<SoundRecipe> t = {
        {Sound::Whistle, "whistle", 0.55f, 0.8f, false, Bus::Effects, {whistle(0.0f, 0.5f)}, {}},
        {Sound::FinalWhistle,
         "final_whistle",
         1.6f,
         0.8f,
         false,
         Bus::Effects,
         {whistle(0.0f, 0.22f), whistle(0.32f, 0.22f), whistle(0.66f, 0.9f)},
         {}},
        {Sound::CrowdBed,
         "crowd_bed",
         6.0f,
         0.35f,
         true,
         Bus::Effects,
         {crowd(0.0f, 6.0f, 1.0f, 0.5f, 0.33f, 250.0f, 1400.0f),
          crowd(0.0f, 6.0f, 0.5f, 0.5f, 0.5f, 900.0f, 3000.0f)},
         {}},
        {Sound::MenuTune,
         "menu_tune",
         6.4f,
         0.5f,
         true,
         Bus::Music,
         {},
         {tune(523.25f, 0.2f, {0, 4, 7,  4, 9, 7, 4, 2, 0, 4, 7, 12, 11, 7, 9, R,
                               5, 9, 12, 9, 7, 4, 2, 4, 0, 2, 4, 7,  4,  2, 0, R},
               {}, Wave::Triangle, 0.7f, 0.12f),
          tune(130.81f, 0.4f, {0, 7, 9, 7, 5, 12, 7, 7, 5, 9, 0, 7, 9, 7, 5, 7}, {}, Wave::Sine, 1.0f,
               0.25f)}},
        {Sound::KickSoft,
         "kick_soft",
         0.2f,
         0.7f,
         false,
         Bus::Effects,
         {Layer{.length = 0.18f,
                .freq = 150.0f,
                .freqEnd = 55.0f,
                .gain = 1.0f,
                .attack = 0.001f,
                .decay = 0.05f},
          Layer{.wave = Wave::Noise,
                .length = 0.05f,
                .gain = 0.35f,
                .attack = 0.001f,
                .decay = 0.012f,
                .lowpass = 1800.0f}},
         {}},
        {Sound::KickHard,
         "kick_hard",
         0.25f,
         1.0f,
         false,
         Bus::Effects,
         {Layer{.length = 0.22f,
                .freq = 190.0f,
                .freqEnd = 60.0f,
                .gain = 1.0f,
                .attack = 0.001f,
                .decay = 0.06f},
          Layer{.wave = Wave::Noise,
                .length = 0.08f,
                .gain = 0.7f,
                .attack = 0.0005f,
                .decay = 0.018f,
                .highpass = 1500.0f}},
         {}},
        {Sound::Post,
         "post",
         0.7f,
         0.8f,
         false,
         Bus::Effects,
         {bell(520.0f, 0.0f, 0.12f), bell(1340.0f, 0.0f, 0.08f, 0.6f), bell(2210.0f, 0.0f, 0.05f, 0.4f),
          Layer{.wave = Wave::Noise,
                .length = 0.03f,
                .gain = 0.5f,
                .attack = 0.0005f,
                .decay = 0.008f,
                .highpass = 2000.0f}},
         {}},
        {Sound::KnockOut,
         "knock_out",
         0.45f,
         1.0f,
         false,
         Bus::Effects,
         {Layer{.length = 0.4f,
                .freq = 95.0f,
                .freqEnd = 38.0f,
                .gain = 1.0f,
                .attack = 0.002f,
                .decay = 0.12f},
          Layer{.wave = Wave::Noise,
                .length = 0.25f,
                .gain = 0.6f,
                .attack = 0.002f,
                .decay = 0.05f,
                .lowpass = 450.0f}},
         {}},
        {Sound::GetUp,
         "get_up",
         0.35f,
         0.6f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Triangle,
                .length = 0.3f,
                .freq = 280.0f,
                .freqEnd = 620.0f,
                .attack = 0.02f,
                .release = 0.06f}},
         {}},
        {Sound::PickSpeed,
         "pick_speed",
         0.45f,
         0.7f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Saw,
                .length = 0.2f,
                .freq = 500.0f,
                .freqEnd = 1500.0f,
                .gain = 0.6f,
                .lowpass = 4000.0f},
          Layer{.wave = Wave::Saw,
                .start = 0.15f,
                .length = 0.25f,
                .freq = 750.0f,
                .freqEnd = 2200.0f,
                .gain = 0.6f,
                .lowpass = 5000.0f}},
         {}},
        {Sound::PickFreeze,
         "pick_freeze",
         0.7f,
         0.7f,
         false,
         Bus::Effects,
         {bell(1760.0f, 0.0f, 0.12f), bell(2349.0f, 0.08f, 0.12f), bell(3136.0f, 0.16f, 0.14f)},
         {}},
        {Sound::PickFire,
         "pick_fire",
         0.6f,
         0.8f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Noise,
                .length = 0.55f,
                .gain = 1.0f,
                .attack = 0.12f,
                .release = 0.25f,
                .lowpass = 1800.0f,
                .highpass = 200.0f},
          Layer{.wave = Wave::Saw,
                .length = 0.4f,
                .freq = 180.0f,
                .freqEnd = 420.0f,
                .gain = 0.4f,
                .attack = 0.05f,
                .lowpass = 1200.0f}},
         {}},
        {Sound::PickBigBall,
         "pick_big_ball",
         0.5f,
         0.8f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Square,
                .length = 0.45f,
                .freq = 110.0f,
                .freqEnd = 260.0f,
                .gain = 0.7f,
                .attack = 0.01f,
                .release = 0.1f,
                .lowpass = 1500.0f}},
         {}},
        {Sound::PickBouncy,
         "pick_bouncy",
         0.55f,
         0.7f,
         false,
         Bus::Effects,
         {Layer{.length = 0.18f, .freq = 300.0f, .freqEnd = 900.0f, .release = 0.03f},
          Layer{.start = 0.18f,
                .length = 0.15f,
                .freq = 400.0f,
                .freqEnd = 1000.0f,
                .gain = 0.8f,
                .release = 0.03f},
          Layer{.start = 0.33f,
                .length = 0.2f,
                .freq = 500.0f,
                .freqEnd = 1200.0f,
                .gain = 0.6f,
                .release = 0.05f}},
         {}},
        {Sound::PickOpponent,
         "pick_opponent",
         0.55f,
         0.6f,
         false,
         Bus::Effects,
         {},
         {tune(392.0f, 0.12f, {7, 3, 0}, {1, 1, 2}, Wave::Square, 0.6f, 0.1f)}},
        {Sound::Freeze,
         "freeze",
         0.8f,
         0.7f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Noise,
                .length = 0.7f,
                .gain = 0.7f,
                .attack = 0.003f,
                .decay = 0.2f,
                .highpass = 3500.0f},
          bell(2637.0f, 0.0f, 0.15f, 0.6f), bell(3951.0f, 0.03f, 0.12f, 0.5f)},
         {}},
        {Sound::Thaw,
         "thaw",
         0.7f,
         0.6f,
         false,
         Bus::Effects,
         {Layer{.length = 0.12f, .freq = 1400.0f, .freqEnd = 700.0f, .decay = 0.04f},
          Layer{.start = 0.18f,
                .length = 0.12f,
                .freq = 1200.0f,
                .freqEnd = 600.0f,
                .gain = 0.8f,
                .decay = 0.04f},
          Layer{.start = 0.36f,
                .length = 0.14f,
                .freq = 1000.0f,
                .freqEnd = 500.0f,
                .gain = 0.6f,
                .decay = 0.05f}},
         {}},
        {Sound::FireWhoosh,
         "fire_whoosh",
         0.8f,
         0.8f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Noise,
                .length = 0.75f,
                .gain = 1.0f,
                .attack = 0.18f,
                .release = 0.4f,
                .lowpass = 2500.0f,
                .highpass = 300.0f,
                .tremolo = 9.0f,
                .tremoloDepth = 0.3f}},
         {}},
        {Sound::NetSwish,
         "net_swish",
         0.45f,
         0.8f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Noise,
                .length = 0.4f,
                .gain = 1.0f,
                .attack = 0.03f,
                .decay = 0.1f,
                .lowpass = 7000.0f,
                .highpass = 1800.0f}},
         {}},
        {Sound::Roar,
         "roar",
         3.6f,
         1.0f,
         false,
         Bus::Effects,
         {crowd(0.1f, 3.5f, 1.0f, 0.35f, 1.3f, 300.0f, 2200.0f),
          crowd(0.1f, 3.0f, 0.6f, 0.25f, 2.1f, 1200.0f, 4000.0f)},
         {}},
        {Sound::Groan,
         "groan",
         2.2f,
         0.7f,
         false,
         Bus::Effects,
         {crowd(0.05f, 2.1f, 1.0f, 0.2f, 0.8f, 150.0f, 700.0f), Layer{.wave = Wave::Saw,
                                                                      .start = 0.05f,
                                                                      .length = 1.8f,
                                                                      .freq = 190.0f,
                                                                      .freqEnd = 120.0f,
                                                                      .gain = 0.3f,
                                                                      .attack = 0.2f,
                                                                      .release = 0.6f,
                                                                      .lowpass = 600.0f}},
         {}},
        {Sound::Tick,
         "tick",
         0.06f,
         0.6f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Square,
                .length = 0.05f,
                .freq = 1500.0f,
                .attack = 0.001f,
                .decay = 0.012f,
                .lowpass = 5000.0f}},
         {}},
        {Sound::Victory,
         "victory",
         1.6f,
         0.8f,
         false,
         Bus::Effects,
         {},
         {tune(523.25f, 0.13f, {0, 4, 7, 12, R, 7, 12}, {1, 1, 1, 2, 1, 1, 5}, Wave::Square, 0.6f, 0.0f),
          tune(261.63f, 0.13f, {0, R, 7, R, R, 7, 0}, {1, 1, 1, 2, 1, 1, 5}, Wave::Triangle, 0.8f, 0.0f)}},
        {Sound::Draw,
         "draw",
         1.0f,
         0.7f,
         false,
         Bus::Effects,
         {},
         {tune(440.0f, 0.18f, {0, 5, 2}, {1, 1, 3}, Wave::Triangle, 0.8f, 0.0f)}},
        {Sound::Defeat,
         "defeat",
         1.5f,
         0.7f,
         false,
         Bus::Effects,
         {},
         {tune(392.0f, 0.22f, {0, -1, -2, -3}, {1, 1, 1, 3}, Wave::Saw, 0.5f, 0.0f)}},
        {Sound::Coin,
         "coin",
         0.3f,
         0.5f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Square, .length = 0.06f, .freq = 1318.5f, .gain = 0.6f, .lowpass = 6000.0f},
          Layer{.wave = Wave::Square,
                .start = 0.06f,
                .length = 0.22f,
                .freq = 1975.5f,
                .gain = 0.6f,
                .decay = 0.06f,
                .lowpass = 6000.0f}},
         {}},
        {Sound::Tap,
         "tap",
         0.05f,
         0.45f,
         false,
         Bus::Effects,
         {Layer{.length = 0.04f, .freq = 1100.0f, .freqEnd = 700.0f, .attack = 0.001f, .decay = 0.01f}},
         {}},
        {Sound::Buy,
         "buy",
         0.6f,
         0.7f,
         false,
         Bus::Effects,
         {bell(1046.5f, 0.0f, 0.08f), bell(1318.5f, 0.06f, 0.08f), bell(1568.0f, 0.12f, 0.1f),
          Layer{.wave = Wave::Noise, .length = 0.05f, .gain = 0.3f, .decay = 0.01f, .highpass = 4000.0f}},
         {}},
        {Sound::MergeChime,
         "merge_chime",
         1.2f,
         0.8f,
         false,
         Bus::Effects,
         {bell(880.0f, 0.0f, 0.22f), bell(1760.0f, 0.0f, 0.15f, 0.5f), bell(2640.0f, 0.0f, 0.08f, 0.3f),
          bell(1318.5f, 0.09f, 0.2f, 0.6f)},
         {}},
        {Sound::StadiumUpgrade,
         "stadium_upgrade",
         1.2f,
         0.8f,
         false,
         Bus::Effects,
         {crowd(0.2f, 1.0f, 0.5f, 0.2f, 2.0f, 400.0f, 2500.0f)},
         {tune(392.0f, 0.09f, {0, 4, 7, 12, 16}, {1, 1, 1, 1, 4}, Wave::Triangle, 0.9f, 0.15f)}},
        {Sound::TicketsUpgrade,
         "tickets_upgrade",
         0.9f,
         0.7f,
         false,
         Bus::Effects,
         {Layer{.wave = Wave::Noise,
                .length = 0.15f,
                .gain = 0.5f,
                .attack = 0.01f,
                .decay = 0.04f,
                .lowpass = 5000.0f,
                .highpass = 1500.0f},
          bell(1568.0f, 0.1f, 0.12f), bell(2093.0f, 0.2f, 0.16f)},
         {}},
    };
    // Puts the rows in enum order however they are written above, which the lookup by index relies
    // on.
    std::sort(t.begin(), t.end(),
              [](const SoundRecipe& a, const SoundRecipe& b) { return a.sound < b.sound; });
    return t;
}

// Gives one sample between -1 and 1. The caller keeps `phase` in [0, 1), as only the sine would
// repeat by itself outside it. `noise` is the generator's state, moved on by noise layers and left
// alone by the pitched waves.
float oscillator(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            // Starts at the top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Noise:
            // A linear congruential step, wrapping at 32 bits. The lowest bits of such a generator
            // repeat soonest, so eight are dropped; the 24 left fit a float exactly and are scaled
            // to run from -1 to just under 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    return 0.0f;
}

// One-pole filters: gentle slopes are all a synthesised effect needs.
float onePole(float cutoff, int rate) { return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate)); }

// Adds one layer to what `out` already holds, so layers and notes mix by summing, and the sum may
// pass 1 until Synthesize scales it. Each sample goes through pitch, oscillator, lowpass, highpass
// and envelope in that order. `rate` divides, so it must be above zero.
void render(const Layer& l, std::vector<float>& out, int rate, std::uint32_t seed) {
    // Negative times are clamped first, because converting a negative float to an unsigned size is
    // undefined.
    const auto first = static_cast<std::size_t>(std::max(0.0f, l.start) * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(std::max(0.0f, l.length) * static_cast<float>(rate));
    const float dt = 1.0f / static_cast<float>(rate);
    // Without a lowpass the factor is 1 and both poles just follow the input; without a highpass
    // it is 0 and that stage is skipped. At 48000 Hz a cutoff of 1800 Hz gives about 0.21.
    const float lp = l.lowpass > 0.0f ? onePole(l.lowpass, rate) : 1.0f;
    const float hp = l.highpass > 0.0f ? onePole(l.highpass, rate) : 0.0f;
    float low = 0.0f, lower = 0.0f, hpState = 0.0f, phase = 0.0f;
    std::uint32_t noise = seed;
    // The second test cuts off a layer that outlasts the buffer.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        const float along = l.length > 0.0f ? t / l.length : 0.0f;
        // The glide covers equal ratios in equal times: from 150 Hz to 55 Hz it passes about 91 Hz
        // halfway, not 102.5. It divides by `freq`, which must be above zero when freqEnd is set.
        float freq = l.freqEnd > 0.0f ? l.freq * std::pow(l.freqEnd / l.freq, along) : l.freq;
        if (l.vibrato > 0.0f) freq *= 1.0f + l.vibratoDepth * std::sin(kTwoPi * l.vibrato * t);
        // Phase is summed step by step because frequency times time would give a wrong pitch while
        // the frequency changes. Dropping whole turns keeps it in the range oscillator needs.
        phase += freq * dt;
        phase -= std::floor(phase);
        float x = oscillator(l.wave, phase, noise);
        // Two poles: noise above the cutoff falls 12 dB an octave, a murmur rather than a hiss.
        low += (x - low) * lp;
        lower += (low - lower) * lp;
        x = lower;
        if (hp > 0.0f) {
            // hpState follows the slow part of the signal; taking that away leaves what lies above
            // the cutoff.
            hpState += (x - hpState) * hp;
            x -= hpState;
        }
        // The rise is linear, and the fall starts only when it is over, so it begins from full
        // level; after one `decay` about 37 % is left.
        float env = l.attack > 0.0f && t < l.attack ? t / l.attack : 1.0f;
        if (l.decay > 0.0f && t >= l.attack) env *= std::exp(-(t - l.attack) / l.decay);
        const float left = l.length - t;
        // The release multiplies whatever the decay has left, bringing the layer close to zero so
        // it ends without a click. A layer shorter than attack plus release never reaches full
        // level.
        if (l.release > 0.0f && left < l.release) env *= std::max(0.0f, left / l.release);
        // The wobble only takes volume away: a depth of 0.35 swings the factor between 1 and 0.65.
        if (l.tremolo > 0.0f) env *= 1.0f - l.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * l.tremolo * t));
        out[first + i] += x * env * l.gain;
    }
}

}  // namespace

// The table is made on the first call, which C++ keeps thread-safe, and is not changed afterwards,
// so references to its rows stay valid until the program exits.
const std::vector<SoundRecipe>& SoundRecipes() {
    static const std::vector<SoundRecipe> table = makeTable();
    return table;
}

// The index is not checked: `sound` must be a real sound, not Count.
const SoundRecipe& RecipeOf(Sound sound) { return SoundRecipes()[static_cast<std::size_t>(sound)]; }

// The order of the steps matters: layers and melodies are summed first, then the tail is folded,
// and scaling comes last because summing and folding both change the peak.
engine::audio::Clip Synthesize(const SoundRecipe& recipe, int sampleRate) {
    engine::audio::Clip clip;
    clip.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t>(recipe.seconds * static_cast<float>(sampleRate));
    // A loop of layers renders a quarter period more, folded back onto its start below (a melody
    // ends inside its period and loops as it is).
    const std::size_t tail = recipe.loop && !recipe.layers.empty() ? frames / 4 : 0;
    // Render adds, so the buffer has to start at zero. At 48000 Hz the crowd bed takes 288000
    // frames plus a tail of 72000, or 1.5 s.
    std::vector<float> out(frames + tail, 0.0f);
    // Adding 1 keeps the first sound, whose value is 0, from getting a seed of 0.
    std::uint32_t seed = 0x9e3779b9u * (static_cast<std::uint32_t>(recipe.sound) + 1u);
    for (const Layer& l : recipe.layers) {
        // A copy, as the recipe is constant. In a loop the layer plays on through the tail, so the
        // crowd's 6.0 s become 7.5 s and its fade-out falls after the period instead of inside it.
        Layer extended = l;
        if (recipe.loop) extended.length += static_cast<float>(tail) / static_cast<float>(sampleRate);
        // The seed moves on before each render, so two noise layers of one sound differ instead of
        // doubling each other.
        render(extended, out, sampleRate, seed += 7919u);
    }
    for (const Melody& m : recipe.melodies) {
        float at = 0.0f;
        for (std::size_t n = 0; n < m.notes.size(); ++n) {
            const int beats = n < m.beats.size() ? m.beats[n] : 1;
            const float length = m.beatSeconds * static_cast<float>(beats);
            // A rest renders nothing, but `at` still moves on below, so later notes keep their
            // beat.
            if (m.notes[n] != Melody::kRest) {
                Layer note = m.voice;
                note.start = at;
                // The last 5 % stays silent to set repeated notes apart: a 0.2 s beat sounds for
                // 0.19 s.
                note.length = length * 0.95f;
                // Twelve semitones double the frequency: note 12 over a root of 523.25 Hz gives
                // 1046.5 Hz. Negative notes go below the root.
                note.freq = m.rootHz * std::pow(2.0f, static_cast<float>(m.notes[n]) / 12.0f);
                render(note, out, sampleRate, seed += 7919u);
            }
            at += length;
        }
    }
    if (tail > 0) {
        // The rendered tail fades in over the start while the start fades out: a seamless loop.
        for (std::size_t i = 0; i < tail; ++i) {
            // At i = 0 the result is wholly out[frames], the sample rendered right after the last
            // one kept, so the end runs on into the start. Towards i = tail the start takes over
            // in full and meets the untouched out[tail].
            const float w = static_cast<float>(i) / static_cast<float>(tail);
            out[i] = out[i] * w + out[frames + i] * (1.0f - w);
        }
        out.resize(frames);
    }
    // One factor scales the whole clip: a peak of 2.0 with a gain of 0.8 multiplies by 0.4. A
    // silent clip is left alone, which avoids dividing by zero.
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0.0f)
        for (float& v : out) v *= recipe.gain / peak;
    clip.samples = std::move(out);
    return clip;
}

}  // namespace game::foundation
