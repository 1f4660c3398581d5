#include "engine/render/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"

namespace engine::render {

namespace {
// The smallest shift s with lo <= t / k + s and t / k + s <= hi for the range [t0, t1] of tangents,
// where k is the tangent of the half view; the range fits as k was chosen for it.
float shiftInto(float t0, float t1, float k, float lo, float hi) {
    const float sMin = lo - t0 / k, sMax = hi - t1 / k;
    if (sMin > sMax) return 0.5f * (sMin + sMax);
    return std::clamp(0.0f, sMin, sMax);
}
}  // namespace

CameraFraming::Fit CameraFraming::Solve(const Camera& camera, const std::vector<glm::vec3>& points,
                                        float baseFieldOfView, const glm::vec4& window, float margin,
                                        float aspect) {
    Fit fit;
    fit.fieldOfView = baseFieldOfView;
    if (points.empty() || aspect <= 0.0f) return fit;
    // Eye space of the camera's view matrix looks down -z: a point's tangents are x/-z and y/-z.
    const glm::mat4 view = camera.ViewMatrix();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        const glm::vec4 e = view * glm::vec4(p, 1.0f);
        const float depth = std::max(-e.z, camera.nearClip);
        const glm::vec2 t(e.x / depth, e.y / depth);
        lo = glm::min(lo, t);
        hi = glm::max(hi, t);
    }
    // The window in normalised device units, y up, shrunk by the margin.
    const glm::vec2 w0(2.0f * window.x - 1.0f, 1.0f - 2.0f * window.w);
    const glm::vec2 w1(2.0f * window.z - 1.0f, 1.0f - 2.0f * window.y);
    const glm::vec2 pad = (w1 - w0) * margin;
    const glm::vec2 a = w0 + pad, b = glm::max(w1 - pad, a + 1e-3f);
    // NDC = tangent / k (y) and tangent / (k * aspect) (x), k = tan(half vertical view).
    float k = std::tan(glm::radians(baseFieldOfView) * 0.5f);
    k = std::max(k, (hi.y - lo.y) / (b.y - a.y));
    k = std::max(k, (hi.x - lo.x) / (aspect * (b.x - a.x)));
    k = std::min(k, std::tan(glm::radians(170.0f) * 0.5f));
    fit.fieldOfView = glm::degrees(2.0f * std::atan(k));
    fit.lensShift.x = shiftInto(lo.x, hi.x, k * aspect, a.x, b.x);
    fit.lensShift.y = shiftInto(lo.y, hi.y, k, a.y, b.y);
    return fit;
}

bool CameraFraming::Apply(const glm::vec2& screenSize) {
    auto* camera = Object().GetComponent<Camera>();
    if (!camera || points.empty() || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return false;
    const Fit fit = Solve(*camera, points, baseFieldOfView, window, margin, screenSize.x / screenSize.y);
    camera->fieldOfView = fit.fieldOfView;
    camera->lensShift = fit.lensShift;
    return true;
}

void CameraFraming::LateUpdate() { Apply(glm::vec2(GetEngine().Service<FrameDrawing>().drawableSize)); }

}  // namespace engine::render
