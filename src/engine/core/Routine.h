#pragma once

#include <cstdint>
#include <functional>

namespace engine::core {

// Which clock a routine waits on: game time follows the time scale, real time does not.
enum class TimeKind { Game, Real };

// A step of a routine runs, then says how long to wait before the next step.
// A negative wait (kRoutineDone) ends the routine.
using RoutineStep = std::function<float()>;
constexpr float kRoutineDone = -1.0f;

// Names one started routine. A default handle names none. Stopping a finished routine is harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsSet() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

}  // namespace engine::core
