/*
 * Sets a canvas to fit scaling and caps its layout at 3:4.
 */
#include "game/foundation/ScreenFit.h"

#include "engine/ui/Canvas.h"

namespace game::foundation {

void UseScreenFit(engine::ui::Canvas& canvas) {
    canvas.scaling = engine::ui::CanvasScaling::Fit;
    canvas.maxAspect = kWidestLayoutAspect;
}

}  // namespace game::foundation
