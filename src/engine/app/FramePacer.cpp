#include "engine/app/FramePacer.h"

#include <cmath>

namespace engine::app {

float FramePacer::FrameLength(double measured) const {
    if (!(measured > 0.0)) return 0.0f;
    const double periods = measured / _period;
    const double whole = std::round(periods);
    // Within an eighth of a period of a whole number of refreshes: snap to it.
    if (whole >= 1.0 && std::abs(periods - whole) < 0.125) return static_cast<float>(whole * _period);
    return static_cast<float>(measured);
}

}  // namespace engine::app
