#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game::match {

class BallObject;

// An arrow at the edge of the screen, pointing where the ball is while the camera does not show
// it (a high lob, a ball behind the camera). It reads only where the ball is drawn on screen.
class BallPointer : public engine::core::Component {
public:
    // Anchored at the canvas's bottom-left corner with a centred pivot; drawn pointing right.
    engine::core::Ref<engine::ui::RectTransform> arrow;
    float margin = 80.0f;      // canvas units between the arrow's centre and the screen edge
    float topMargin = 320.0f;  // and the top edge: below the score bar

    void LateUpdate() override;
    bool IsShown() const { return _shown; }

private:
    void show(bool shown);

    engine::core::Ref<BallObject> _ball;
    bool _shown = true;  // the arrow starts active; the first frame settles it
};

}  // namespace game::match
