#pragma once

#include <cstdint>

namespace engine::core {

// The engine's clocks for the current frame. Game time is scaled by timeScale; real time is not.
// In a window real time follows the wall clock; headless it advances by each simulated frame.
struct TimeState {
    float deltaTime = 0.0f;          // scaled duration of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f;  // real duration of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.25f;  // a long hitch is cut here so fixed steps never pile up
    double time = 0.0;               // game seconds since start
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    // How far this frame's time has gone past the last fixed step, in steps (0..1): where to draw
    // what the steps move, between the pose before the last step and the pose after it.
    float fixedStepFraction = 0.0f;
};

// Source of real time for a windowed run; tests and headless runs drive the engine by frame length.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Seconds() = 0;  // monotonic
};

}  // namespace engine::core
