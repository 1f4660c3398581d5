#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Draws `mesh` with `material` at its object's world placement while the component is enabled and
// its object active. `color` tints this renderer only, so many renderers can share one material
// (and one instanced draw) and still differ in colour.
class MeshRenderer : public core::Component {
public:
    MeshPtr mesh;
    MaterialPtr material;
    glm::vec4 color{1.0f};
    bool castShadows = true;  // also needs the material's castShadows

    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat, const glm::vec4& tint = glm::vec4(1.0f))
        : mesh(std::move(m)), material(std::move(mat)), color(tint) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Where the renderer draws it: its transform, or with smoothed motion the pose between the
    // last two fixed steps that the display time falls on.
    const glm::mat4& DrawWorld() const;

private:
    friend class RenderWorld;
    int _slot = -1;  // place in the render world's list while registered
    bool _hasBefore = false;
    bool _drawPrepared = false;
    glm::mat4 _before{1.0f};  // world pose before the last fixed step
    glm::mat4 _drawWorld{1.0f};
};

// The sun: light along `direction` (world), plus a sky/ground ambient. The first enabled one in the
// scene lights it and casts the shadow map.
class DirectionalLight : public core::Component {
public:
    glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));  // the way the light travels
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 skyAmbient{0.55f, 0.62f, 0.75f};
    glm::vec3 groundAmbient{0.35f, 0.33f, 0.3f};
    float shadowStrength = 0.6f;   // 0 no shadow, 1 black
    float shadowDistance = 70.0f;  // how far from the camera shadows are drawn
    // A fixed sphere the shadow map covers (radius > 0); otherwise it follows the camera's view.
    glm::vec3 shadowCentre{0.0f};
    float shadowRadius = 0.0f;
    glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
    float fogStart = 80.0f;
    float fogEnd = 260.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine::render
