/*
 * Shows a simulated cloth as a mesh. build sets up once what does not change, the uvs, triangles
 * and renderer, and refresh rewrites positions and normals while the cloth moves. refresh keeps
 * the last two differing poses in world space and draws a blend of them when motion is smoothed.
 * Mesh and cloth vertices are matched by index, so both must have the same count and order.
 */
#include "game/art/ClothNetLook.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/RenderWorld.h"

namespace game::art {

using engine::render::Vertex;

ClothNetLook::ClothNetLook(engine::render::MaterialPtr material, const glm::vec4& color)
    : _material(std::move(material)), _color(color) {}

void ClothNetLook::Awake() {
    _cloth = Object().GetComponent<engine::physics::ClothNet>();
    build();
}

void ClothNetLook::build() {
    engine::physics::ClothNet* cloth = _cloth.Get();
    if (!cloth || _mesh) return;
    const auto& settings = cloth->GetSettings();
    // At least two points each way, so the divisions by res - 1 below are never by zero.
    const glm::ivec2 res = glm::max(settings.resolution, glm::ivec2(2));
    _mesh = std::make_shared<engine::render::Mesh>();
    _mesh->name = "ClothNet";
    _mesh->vertices.resize(static_cast<std::size_t>(res.x * res.y));
    for (int iy = 0; iy < res.y; ++iy) {
        for (int ix = 0; ix < res.x; ++ix) {
            Vertex& v = _mesh->vertices[static_cast<std::size_t>(iy * res.x + ix)];
            // A cloth 2.8 wide with a cell of 0.28 gets u from 0 to 10, whatever its resolution.
            v.uv = {settings.size.x * static_cast<float>(ix) / static_cast<float>(res.x - 1) / cell,
                    settings.size.y * static_cast<float>(iy) / static_cast<float>(res.y - 1) / cell};
        }
    }
    _mesh->indices = cloth->Indices();
    auto* renderer = Object().GetComponent<engine::render::MeshRenderer>();
    // A renderer already on the object is reused, and its mesh, material and colour are replaced.
    if (!renderer) renderer = Object().AddComponent<engine::render::MeshRenderer>();
    renderer->mesh = _mesh;
    renderer->material = _material;
    renderer->color = _color;
    renderer->castShadows = false;
    _renderer = renderer;
    refresh();
}

void ClothNetLook::LateUpdate() {
    if (!_mesh) build();
    // Nobody sees the net in a headless run; the next frame drawn catches up.
    if (GetEngine().Service<engine::render::FrameDrawing>().drawn) refresh();
}

void ClothNetLook::refresh() {
    engine::physics::ClothNet* cloth = _cloth.Get();
    if (!cloth || !_mesh) return;
    const std::vector<glm::vec3>& world = cloth->Vertices();
    if (world.size() != _mesh->vertices.size()) return;
    const auto* renderWorld = GetEngine().FindService<engine::render::RenderWorld>();
    const bool smooth = renderWorld && renderWorld->smoothMotion;
    // Tells whether a physics step ran since the last refresh; several drawn frames can fall
    // between two steps.
    const bool stepped = Time().fixedTime != _stepSeen;
    _stepSeen = Time().fixedTime;
    if (world != _last) {
        // The first pose has no predecessor and serves as both ends of the blend.
        _before = _last.empty() ? world : _last;
        _last = world;
    } else if (stepped) {
        // A step that left the net as it was: at rest, drawn where it lies.
        if (_before == _last) return;
        // Both ends are now the rest pose, so this pass draws it exactly and later ones return
        // early until the net moves.
        _before = _last;
    } else if (!smooth || _before == _last) {
        // Between steps only the blend fraction changes, so there is nothing to redo without
        // smoothing or with two equal poses.
        return;
    }
    // Smoothed, the net is drawn where it was between the last two steps, like the bodies.
    const float t = smooth ? Time().fixedStepFraction : 1.0f;
    // The renderer places the mesh with this object's transform: bring the vertices into it.
    const glm::mat4 toLocal = GetTransform().WorldToLocal();
    for (std::size_t i = 0; i < world.size(); ++i) {
        const glm::vec3 at = _before[i] + (_last[i] - _before[i]) * t;
        _mesh->vertices[i].position = glm::vec3(toLocal * glm::vec4(at, 1.0f));
        _mesh->vertices[i].normal = glm::vec3(0.0f);
    }
    const auto& idx = _mesh->indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vertex& a = _mesh->vertices[idx[i]];
        Vertex& b = _mesh->vertices[idx[i + 1]];
        Vertex& c = _mesh->vertices[idx[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the shared vertex normals.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : _mesh->vertices) {
        const float len = glm::length(v.normal);
        // Where the sum vanishes, as with collapsed triangles, a fixed direction avoids dividing
        // by zero.
        v.normal = len > 1e-8f ? v.normal / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    _mesh->RecalculateBounds();
    // Goes up only when the vertices were rewritten; the early returns leave it alone.
    ++_mesh->revision;
}

}  // namespace game::art
