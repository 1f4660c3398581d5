/*
 * Builds view and projection matrices from a camera's settings and its object's transform,
 * converts between pixels and world points with them, and picks the main camera. Cameras enter a
 * shared list when enabled and leave it when disabled or destroyed, and Main searches that list.
 * Neither the list nor the serial counter has a lock, so cameras belong to one thread.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine::render {

namespace {
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
unsigned long long g_nextSerial = 0;
}  // namespace

Camera::Camera() : _serial(g_nextSerial++) {}

Camera::~Camera() { unlist(); }

void Camera::OnEnable() {
    auto& live = liveCameras();
    // A second OnEnable must not list the camera twice.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Camera::OnDisable() { unlist(); }

void Camera::unlist() {
    auto& live = liveCameras();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

glm::mat4 Camera::ViewMatrix() const {
    // The world uses +z forward; GL eye space looks down -z. Mirroring z makes the two agree
    // (and flips triangle winding, which the renderer accounts for).
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const auto& t = GetTransform();
    // Scale is left out, so a scaled object does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return mirror * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    glm::mat4 p =
        glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
    // GL eye space looks down -z, so w = -z: adding shift * w to x and y moves the picture.
    p[2][0] -= lensShift.x;
    // After the divide by w the shift is added as it stands: 0.5 moves the picture up a quarter of
    // the screen's height.
    p[2][1] -= lensShift.y;
    return p;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const glm::mat4 inv = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    const float nx = screenSize.x > 0 ? 2.0f * screenPoint.x / screenSize.x - 1.0f : 0.0f;
    // Pixel y runs down and device y up: in a height of 600, y = 150 gives 0.5.
    const float ny = screenSize.y > 0 ? 1.0f - 2.0f * screenPoint.y / screenSize.y : 0.0f;
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    // Both points need their own divide by w before they can be subtracted. The ray starts on the
    // near plane, not at the camera.
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = glm::vec3(nearP);
    r.direction = glm::normalize(glm::vec3(farP - nearP));
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * eye;
    if (clip.w != 0.0f) clip /= clip.w;
    // Behind the camera w is negative and x and y come out mirrored, so check z before using them.
    return {(clip.x * 0.5f + 0.5f) * screenSize.x, (0.5f - clip.y * 0.5f) * screenSize.y, -eye.z};
}

Camera* Camera::Main() {
    auto* engine = core::Engine::Current();
    if (!engine) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : liveCameras()) {
        if (&c->GetEngine() != engine || !c->IsActiveAndEnabled() || c->Object().IsDestroyed()) continue;
        // Equal depths go to the camera created first, whatever order they were enabled in.
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->_serial < best->_serial))
            best = c;
    }
    return best;
}

}  // namespace engine::render
