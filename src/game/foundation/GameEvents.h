#pragma once

namespace game::foundation {

// The game's analytics events, through the engine's analytics service. The names and fields are
// what the reports are read by, so they stay as they are.
namespace events {
inline constexpr const char* kGameStarted = "game_started";    // no fields
inline constexpr const char* kGameFinished = "game_finished";  // "score": the player's goals
}  // namespace events

// A match is started from the menu (not the first start's tutorial match).
void SendGameStarted();
// A match is over and paid; `playerGoals` is the player's side's score.
void SendGameFinished(float playerGoals);

}  // namespace game::foundation
