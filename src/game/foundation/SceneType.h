#pragma once

#include <cstdint>

namespace game::foundation {

// The values are the game's own; the scene list positions are crossed (see ScenesManager).
enum class SceneType : std::int32_t { Play = 0, Menu = 1 };

}  // namespace game::foundation
