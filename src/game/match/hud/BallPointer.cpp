/*
 * Projects the ball onto the screen after the frame's updates and, when it lies outside the view,
 * puts an arrow near the screen edge, turned towards it. A missing ball, camera, canvas or UI
 * service hides the arrow.
 */
#include "game/match/hud/BallPointer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/match/ball/BallObject.h"

namespace game::match {

void BallPointer::show(bool shown) {
    // Called every frame, so the object is switched only when the state really changes.
    if (shown == _shown) return;
    _shown = shown;
    if (auto* a = arrow.Get()) a->Object().SetActive(shown);
}

void BallPointer::LateUpdate() {
    auto* a = arrow.Get();
    if (!a) return;
    if (!_ball) _ball = GetEngine().FindObjectOfType<BallObject>();
    BallObject* ball = _ball.Get();
    const auto* cam = engine::render::Camera::Main();
    auto* canvas = a->Object().GetComponentInParent<engine::ui::Canvas>();
    auto* ui = GetEngine().FindService<engine::ui::UiSystem>();
    if (!ball || !ball->Object().ActiveInHierarchy() || !cam || !canvas || !ui) {
        show(false);
        return;
    }
    const glm::vec2 screen = ui->ScreenSize();
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec3 p = cam->WorldToScreenPoint(ball->GetTransform().Position(), screen);
    const bool inFront = p.z > 0.0f;
    if (inFront && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y) {
        show(false);
        return;
    }
    // Canvas units from the bottom-left corner; a point behind the camera mirrors through the centre.
    const glm::vec2 size = screen / scale;
    const glm::vec2 centre = size * 0.5f;
    // Screen y runs down from the top while canvas y runs up, hence the flip; d is then the offset
    // from the centre.
    glm::vec2 d = glm::vec2(p.x, screen.y - p.y) / scale - centre;
    if (!inFront) d = -d;
    // A ball almost straight behind the camera gives no usable direction, so the arrow points up.
    if (glm::length(d) < 1e-3f) d = glm::vec2(0.0f, 1.0f);
    const glm::vec2 room =
        glm::max(centre - glm::vec2(margin, d.y > 0.0f ? topMargin : margin), glm::vec2(1.0f));
    // Scales d until it meets the nearer border. On a 1920 by 1080 canvas, d = (1600, 200) has
    // room (880, 220), so t = min(0.55, 1.1) and the arrow sits 880 right and 110 above the
    // centre.
    const float t =
        std::min(d.x != 0.0f ? room.x / std::abs(d.x) : 1e9f, d.y != 0.0f ? room.y / std::abs(d.y) : 1e9f);
    a->anchoredPosition = centre + d * t;
    a->GetTransform().SetLocalRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0.0f, 0.0f, 1.0f)));
    show(true);
}

}  // namespace game::match
