#pragma once

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine::input {

class PointerInput;

// Feeds one SDL event into the pointer state. Mouse coordinates come in window points and are
// scaled to drawable pixels; finger coordinates come normalised and are scaled by the drawable
// size. SDL's mouse events made up from touches (and touches made up from the mouse) are
// dropped, so a finger is never counted twice. Returns whether the event was a pointer event.
bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, const glm::vec2& windowSize,
                    const glm::vec2& drawableSize);

// Same, reading both sizes from the window.
bool HandleSdlEvent(PointerInput& input, const SDL_Event& event, SDL_Window* window);

}  // namespace engine::input
