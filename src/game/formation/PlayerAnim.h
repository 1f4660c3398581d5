#pragma once

#include <cstdint>

namespace game::formation {

// The footballer's animations; each stands for the animator bool parameter of the same name.
enum class PlayerAnim : std::int32_t {
    Idle = 0,
    Running = 1,
    Happy = 2,
    Sad = 3,
};

}  // namespace game::formation
