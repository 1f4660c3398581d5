#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine::app {

// Safe-area margins in drawable pixels: what a notch, rounded corners and the gesture or navigation
// bar cover. SDL 2 has no call for them, so the platform's own side reports them (on Android the
// activity, from its window insets) whenever they change, on its own thread; the app picks up the
// latest at the start of every frame.
struct SafeInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

void SetPlatformSafeInsets(const SafeInsets& insets);
// Null until the platform has said.
std::optional<SafeInsets> PlatformSafeInsets();
// Back to "the platform has not said" (a new run in the same process).
void ForgetPlatformSafeInsets();

// As the UI takes them: left, top, right, bottom.
inline glm::vec4 AsUiInsets(const SafeInsets& s) {
    return {static_cast<float>(s.left), static_cast<float>(s.top), static_cast<float>(s.right),
            static_cast<float>(s.bottom)};
}

}  // namespace engine::app
