#pragma once

#include "engine/audio/Mixer.h"
#include "game/foundation/SharedTypes.h"
#include "game/foundation/SoundTable.h"

namespace engine::core {
class Engine;
}

namespace game::foundation {

// Which event plays what, one call per event for the code where it happens. Everything goes to the
// current engine's audio service and is quietly nothing where there is none or it is silent
// (headless), so callers never check.
class GameSounds {
public:
    // Hands the table to the engine's audio service, which makes the sounds when output starts.
    static void Register(engine::core::Engine& engine);

    static void Play(Sound sound, float volume = 1.0f, float pitch = 1.0f);
    // `speed` 0..1 of the ball's top speed: harder kicks are louder and brighter.
    static void Kick(float speed);
    static void BallOffWall(float speed);
    static void PowerUp(CollectablePowerUp kind, bool byPlayer);
    static void Goal(bool byPlayer);
    static void KnockOut(bool ofPlayer);
    static void Merge(int newLevel);
    static void EndOfMatch(int playerGoals, int opponentGoals);
    // One step of coins counting up: each step a little higher, up to an octave.
    static void CoinTick(int step);

    // The crowd's bed for a match; `nearGoal` 0..1 swells it as the ball nears a goal.
    static void StartCrowd();
    static void CrowdNearGoal(float nearGoal);
    static void StartMenuMusic();
    // Both loops, faded (leaving a scene).
    static void StopLoops(float fadeSeconds = 0.4f);

    // The settings' side: bus volumes 0..1 (0 for off) and whether pulses are felt.
    static void SetVolumes(float effects, float music);
    static void SetVibration(bool on);
    enum class Pulse { Goal, KnockOut, Merge };
    static void Vibrate(Pulse pulse);
};

}  // namespace game::foundation
