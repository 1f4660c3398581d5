#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

void MeshRenderer::OnEnable() { GetEngine().Service<RenderWorld>().Add(this); }
void MeshRenderer::OnDisable() { GetEngine().Service<RenderWorld>().Remove(this); }
void MeshRenderer::OnDestroy() { GetEngine().Service<RenderWorld>().Remove(this); }

void DirectionalLight::OnEnable() { GetEngine().Service<RenderWorld>().Add(this); }
void DirectionalLight::OnDisable() { GetEngine().Service<RenderWorld>().Remove(this); }
void DirectionalLight::OnDestroy() { GetEngine().Service<RenderWorld>().Remove(this); }

void RenderWorld::Add(MeshRenderer* r) {
    r->_hasBefore = false;  // shown again somewhere else: nothing to blend from
    if (r->_slot >= 0) return;
    r->_slot = static_cast<int>(_renderers.size());
    _renderers.push_back(r);
}

void RenderWorld::Remove(MeshRenderer* r) {
    if (r->_slot < 0) return;
    const auto i = static_cast<std::size_t>(r->_slot);
    // Swap with the last so removal stays constant time; draw order is set by batching, not by this list.
    _renderers[i] = _renderers.back();
    _renderers[i]->_slot = static_cast<int>(i);
    _renderers.pop_back();
    r->_slot = -1;
}

const glm::mat4& MeshRenderer::DrawWorld() const {
    return _drawPrepared ? _drawWorld : GetTransform().LocalToWorld();
}

void RenderWorld::BeforeFixedStep() {
    if (!smoothMotion) return;
    for (MeshRenderer* r : _renderers) {
        r->_before = r->GetTransform().LocalToWorld();
        r->_hasBefore = true;
    }
}

void RenderWorld::PrepareDraw(float fixedStepFraction) {
    const float t = std::clamp(fixedStepFraction, 0.0f, 1.0f);
    for (MeshRenderer* r : _renderers) {
        r->_drawPrepared = false;
        const glm::mat4& now = r->GetTransform().LocalToWorld();
        r->_drawWorld = now;
        r->_drawPrepared = smoothMotion;
        if (!smoothMotion || !r->_hasBefore) continue;
        const glm::vec3 jump = glm::vec3(now[3]) - glm::vec3(r->_before[3]);
        if (glm::dot(jump, jump) > kTeleportDistance * kTeleportDistance) continue;
        // Per column: a step turns a body by a few degrees at most, so the blend stays rigid enough.
        for (int c = 0; c < 4; ++c) r->_drawWorld[c] = r->_before[c] + (now[c] - r->_before[c]) * t;
    }
}

void RenderWorld::Add(DirectionalLight* l) {
    if (std::find(_lights.begin(), _lights.end(), l) == _lights.end()) _lights.push_back(l);
}

void RenderWorld::Remove(DirectionalLight* l) {
    _lights.erase(std::remove(_lights.begin(), _lights.end(), l), _lights.end());
}

}  // namespace engine::render
