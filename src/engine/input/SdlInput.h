#pragma once

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine::input {

class PointerInput;
class KeyInput;

// Feeds one SDL event into the pointer state. Mouse coordinates come in window points and are
// scaled to drawable pixels; finger coordinates come normalised and are scaled by the drawable
// size. SDL's mouse events made up from touches (and touches made up from the mouse) are
// dropped, so a finger is never counted twice. Returns whether the event was a pointer event.
bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, const glm::vec2& windowSize,
                    const glm::vec2& drawableSize);

// Same, reading both sizes from the window.
bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, SDL_Window* window);

// Feeds one SDL key or game-controller event into the key state: the keys of `Key`, the buttons
// and left stick of every pad. A pad that is plugged in is opened here and closed when it goes.
// Returns whether the event was one of these.
bool HandleSdlKeyEvent(KeyInput& input, const SDL_Event& event);

// Opens the pads already plugged in (SDL reports only later arrivals by itself).
void OpenSdlGameControllers();

}  // namespace engine::input
