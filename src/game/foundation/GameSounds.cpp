/*
 * Turns game events into sounds, two background loops and vibration pulses. An event call picks a
 * sound, volume and pitch, and the play helper adds loop and bus from the sound's recipe before
 * handing it to the engine's audio service. The loop voices, the last crowd level and the
 * vibration switch are shared in g_loops, which belongs to one service at a time. Register gives
 * that service the sound list which the Sound values index.
 */
#include "game/foundation/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/input/Rumble.h"
#include "engine/ui/Button.h"

namespace game::foundation {

namespace {
using engine::audio::AudioService;
using engine::audio::PlayParams;
using engine::audio::VoiceId;

// The loops of the run: one crowd, one tune, on the service they were started on.
struct Loops {
    const AudioService* owner = nullptr;
    VoiceId crowd = 0;
    VoiceId music = 0;
    // Last level sent to the crowd voice; -1 lies outside the real range of 0.45 to 1.
    float crowdLevel = -1.0f;
    bool vibration = true;
};
Loops g_loops;

constexpr float kCrowdQuiet = 0.45f;

// The current engine's service, with the loops forgotten when it is not theirs (a new engine).
AudioService* current() {
    AudioService* audio = AudioService::Current();
    if (audio && audio != g_loops.owner) {
        // Voice ids mean something only on the service that issued them, so they are dropped,
        // while the vibration switch is a setting and is carried over.
        const bool vibration = g_loops.vibration;
        g_loops = Loops{};
        g_loops.owner = audio;
        g_loops.vibration = vibration;
    }
    return audio;
}

VoiceId play(Sound sound, PlayParams params) {
    AudioService* audio = current();
    if (!audio) return 0;
    const SoundRecipe& r = RecipeOf(sound);
    // Loop and bus come from the recipe, whatever the caller left in `params`; volume, pitch and
    // fade stay the caller's.
    params.loop = r.loop;
    params.bus = r.bus;
    return audio->Play(static_cast<int>(sound), params);
}
}  // namespace

void GameSounds::Register(engine::core::Engine& engine) {
    auto& audio = engine.Service<AudioService>();
    // A service that already has sounds is left alone, so calling this again changes nothing.
    if (audio.SoundCount() > 0) return;
    std::vector<std::string> names;
    for (const SoundRecipe& r : SoundRecipes()) names.emplace_back(r.name);
    const int rate = audio.GetMixer().SampleRate();
    // The index given to the lambda is the recipe's place in the table, and play() sends the Sound
    // value as that number, so the table and the enum must keep the same order. The rate is
    // captured by value because the lambda outlives this call.
    audio.SetSounds(std::move(names), [rate](std::size_t i) { return Synthesize(SoundRecipes()[i], rate); });
    g_loops = Loops{};
    g_loops.owner = &audio;
    engine::ui::Button::onAnyClick = [] { Play(Sound::Tap); };
}

void GameSounds::Play(Sound sound, float volume, float pitch) {
    PlayParams p;
    p.volume = volume;
    p.pitch = pitch;
    play(sound, p);
}

void GameSounds::Kick(float speed) {
    const float s = std::clamp(speed, 0.0f, 1.0f);
    // Two layers cross-faded: a soft tap turns into a bright, loud strike.
    Play(Sound::KickSoft, 0.5f + 0.4f * (1.0f - s), 0.95f + 0.1f * s);
    // At speed 0.5 the soft layer plays at volume 0.7 and this one at 0.5, both at pitch 1. Up to
    // 0.15 the soft layer plays alone.
    if (s > 0.15f) Play(Sound::KickHard, s, 0.9f + 0.2f * s);
}

void GameSounds::BallOffWall(float speed) {
    const float s = std::clamp(speed, 0.0f, 1.0f);
    // The faintest touches stay silent. From there volume and pitch rise together: speed 0.5 gives
    // volume 0.65 at pitch 1.
    if (s < 0.05f) return;
    Play(Sound::Post, 0.3f + 0.7f * s, 0.9f + 0.2f * s);
}

void GameSounds::PowerUp(CollectablePowerUp kind, bool byPlayer) {
    if (!byPlayer) {
        Play(Sound::PickOpponent);
        return;
    }
    switch (kind) {
        case CollectablePowerUp::MovementSpeed:
            Play(Sound::PickSpeed);
            break;
        case CollectablePowerUp::FreezeOpponent:
            Play(Sound::PickFreeze);
            break;
        case CollectablePowerUp::FireBall:
            Play(Sound::PickFire);
            break;
        case CollectablePowerUp::BigBall:
            Play(Sound::PickBigBall);
            break;
        case CollectablePowerUp::BouncyBall:
            Play(Sound::PickBouncy);
            break;
    }
}

void GameSounds::Goal(bool byPlayer) {
    Play(Sound::NetSwish);
    Play(byPlayer ? Sound::Roar : Sound::Groan);
    if (byPlayer) Vibrate(Pulse::Goal);
}

void GameSounds::KnockOut(bool ofPlayer) {
    Play(Sound::KnockOut, ofPlayer ? 1.0f : 0.75f);
    if (ofPlayer) Vibrate(Pulse::KnockOut);
}

// Levels up to 2 play at pitch 1; level 4 is two whole tones up, 2^(4/12) or about 1.26.
void GameSounds::Merge(int newLevel) {
    // Up a whole tone per level: the chime climbs as the team gets better.
    const float pitch = std::pow(2.0f, static_cast<float>(std::max(0, newLevel - 2) * 2) / 12.0f);
    Play(Sound::MergeChime, 1.0f, pitch);
    Vibrate(Pulse::Merge);
}

void GameSounds::EndOfMatch(int playerGoals, int opponentGoals) {
    if (playerGoals > opponentGoals)
        Play(Sound::Victory);
    else if (playerGoals < opponentGoals)
        Play(Sound::Defeat);
    else
        Play(Sound::Draw);
}

void GameSounds::CoinTick(int step) {
    // A step is one semitone: step 7 gives a pitch of about 1.5, and from step 12 on it stays at
    // 2.
    Play(Sound::Coin, 0.8f, std::pow(2.0f, static_cast<float>(std::clamp(step, 0, 12)) / 12.0f));
}

void GameSounds::StartCrowd() {
    AudioService* audio = current();
    // A crowd that is still playing is kept, so repeated calls neither restart it nor stack a
    // second one.
    if (!audio || audio->IsPlaying(g_loops.crowd)) return;
    audio->Stop(g_loops.music, 0.4f);
    // Id 0 stands for no voice. Crowd and music replace each other, and StartMenuMusic does the
    // same the other way round.
    g_loops.music = 0;
    PlayParams p;
    p.volume = kCrowdQuiet;
    p.fadeInSeconds = 1.0f;
    g_loops.crowd = play(Sound::CrowdBed, p);
    // Matches the starting volume, so CrowdNearGoal measures its first change from what was asked
    // for here.
    g_loops.crowdLevel = kCrowdQuiet;
}

void GameSounds::CrowdNearGoal(float nearGoal) {
    AudioService* audio = current();
    if (!audio || g_loops.crowd == 0) return;
    // Runs from 0.45 far from goal to 1 at it; `nearGoal` 0.5 gives 0.725.
    const float level = kCrowdQuiet + (1.0f - kCrowdQuiet) * std::clamp(nearGoal, 0.0f, 1.0f);
    // Only real changes reach the mixer: this runs every step.
    if (std::abs(level - g_loops.crowdLevel) < 0.03f) return;
    // Stored only when sent, so slow drift adds up against the last sent level and gets through in
    // the end.
    g_loops.crowdLevel = level;
    audio->SetVoiceVolume(g_loops.crowd, level, 0.3f);
}

void GameSounds::StartMenuMusic() {
    AudioService* audio = current();
    if (!audio || audio->IsPlaying(g_loops.music)) return;
    audio->Stop(g_loops.crowd, 0.4f);
    g_loops.crowd = 0;
    PlayParams p;
    p.fadeInSeconds = 0.5f;
    g_loops.music = play(Sound::MenuTune, p);
}

void GameSounds::StopLoops(float fadeSeconds) {
    AudioService* audio = current();
    if (!audio) return;
    audio->Stop(g_loops.crowd, fadeSeconds);
    audio->Stop(g_loops.music, fadeSeconds);
    // With the crowd id at 0, CrowdNearGoal does nothing until StartCrowd runs again.
    g_loops.crowd = g_loops.music = 0;
}

void GameSounds::SetVolumes(float effects, float music) {
    AudioService* audio = AudioService::Current();
    if (!audio) return;
    audio->GetMixer().SetBusVolume(engine::audio::Bus::Effects, effects);
    audio->GetMixer().SetBusVolume(engine::audio::Bus::Music, music);
}

void GameSounds::SetVibration(bool on) { g_loops.vibration = on; }

void GameSounds::Vibrate(Pulse pulse) {
    engine::core::Engine* e = engine::core::Engine::Current();
    if (!e || !g_loops.vibration) return;
    switch (pulse) {
        case Pulse::Goal:
            e->Service<engine::input::Rumble>().Pulse(0.8f, 0.35f);
            break;
        case Pulse::KnockOut:
            e->Service<engine::input::Rumble>().Pulse(0.6f, 0.15f);
            break;
        case Pulse::Merge:
            e->Service<engine::input::Rumble>().Pulse(0.4f, 0.08f);
            break;
    }
}

}  // namespace game::foundation
