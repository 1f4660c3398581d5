#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"

namespace game::foundation {

// Every sound of the game, in the order they are made (the first ones are needed first).
enum class Sound : std::int32_t {
    Whistle,       // kick-off
    FinalWhistle,  // two short blasts and a long one
    CrowdBed,      // the murmur under a match (a loop)
    MenuTune,      // the menu's music (a loop)
    KickSoft,
    KickHard,  // mixed with the soft one by the ball's speed: louder and brighter
    Post,      // the ball off a post or wall
    KnockOut,
    GetUp,
    PickSpeed,
    PickFreeze,
    PickFire,
    PickBigBall,
    PickBouncy,
    PickOpponent,  // the computer took one
    Freeze,
    Thaw,
    FireWhoosh,
    NetSwish,
    Roar,
    Groan,
    Tick,  // each of the last ten seconds
    Victory,
    Draw,
    Defeat,
    Coin,
    Tap,
    Buy,
    MergeChime,  // pitched up with the new level
    StadiumUpgrade,
    TicketsUpgrade,
    Count
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One strand of a sound: an oscillator or noise with its pitch glide, envelope and filters.
struct Layer {
    Wave wave = Wave::Sine;
    float start = 0.0f;    // seconds into the sound
    float length = 0.2f;   // seconds, release included
    float freq = 440.0f;   // Hz at the start (noise: unused)
    float freqEnd = 0.0f;  // Hz at the end, 0: no glide (the glide is exponential)
    float gain = 1.0f;
    float attack = 0.005f;  // seconds of the rise
    float decay = 0.0f;     // time constant of the fall after the rise, 0: held
    float release = 0.01f;  // seconds of the fade at the end
    float lowpass = 0.0f;   // Hz, 0: none
    float highpass = 0.0f;  // Hz, 0: none
    float tremolo = 0.0f;   // Hz of an amplitude wobble (a whistle's trill, a crowd's swell)
    float tremoloDepth = 0.0f;
    float vibrato = 0.0f;       // Hz of a pitch wobble
    float vibratoDepth = 0.0f;  // share of the frequency
};

// Notes over a beat, each played as a copy of `voice` (its start, length and frequency replaced).
struct Melody {
    float rootHz = 261.63f;  // semitone 0
    float beatSeconds = 0.2f;
    std::vector<int> notes;  // semitones from the root; kRest for silence
    std::vector<int> beats;  // beats per note, 1 when missing
    Layer voice;
    static constexpr int kRest = -100;
};

struct SoundRecipe {
    Sound sound;
    const char* name;
    float seconds;  // length of the clip (a loop's period)
    float gain = 1.0f;
    bool loop = false;
    engine::audio::Bus bus = engine::audio::Bus::Effects;
    std::vector<Layer> layers;
    std::vector<Melody> melodies;
};

// The one table where every sound is tuned, indexed by Sound.
const std::vector<SoundRecipe>& SoundRecipes();
const SoundRecipe& RecipeOf(Sound sound);

// Renders a recipe: deterministic (noise is seeded from the layer), peak-normalised to the
// recipe's gain, a loop cross-faded so its end runs into its start without a click.
engine::audio::Clip Synthesize(const SoundRecipe& recipe, int sampleRate = 48000);

}  // namespace game::foundation
