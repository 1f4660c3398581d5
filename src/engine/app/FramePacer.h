#pragma once

namespace engine::app {

// Turns measured frame intervals into steady frame lengths for the engine, and says how long to
// wait when the display does not pace the loop itself (no vsync, e.g. the offscreen driver).
//
// With vsync the swap blocks until the display's refresh, but the measured time still jitters a
// little around whole refresh periods; the engine gets the whole period so motion stays even.
class FramePacer {
public:
    explicit FramePacer(float refreshHz = 60.0f) { SetRefreshRate(refreshHz); }
    void SetRefreshRate(float hz) { _period = hz > 1.0f ? 1.0f / hz : 1.0f / 60.0f; }

    // The frame length to run for a measured interval (seconds).
    float FrameLength(double measuredSeconds) const;
    // Seconds to sleep after a frame that took `busySeconds`, so frames come one period apart.
    double WaitAfter(double busySeconds) const { return busySeconds < _period ? _period - busySeconds : 0.0; }

private:
    float _period = 1.0f / 60.0f;
};

}  // namespace engine::app
