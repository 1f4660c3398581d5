#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

void MeshRenderer::OnEnable() { GetEngine().Service<RenderWorld>().Add(this); }
void MeshRenderer::OnDisable() { GetEngine().Service<RenderWorld>().Remove(this); }
void MeshRenderer::OnDestroy() { GetEngine().Service<RenderWorld>().Remove(this); }

void DirectionalLight::OnEnable() { GetEngine().Service<RenderWorld>().Add(this); }
void DirectionalLight::OnDisable() { GetEngine().Service<RenderWorld>().Remove(this); }
void DirectionalLight::OnDestroy() { GetEngine().Service<RenderWorld>().Remove(this); }

void RenderWorld::Add(MeshRenderer* r) {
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

void RenderWorld::Add(DirectionalLight* l) {
    if (std::find(_lights.begin(), _lights.end(), l) == _lights.end()) _lights.push_back(l);
}

void RenderWorld::Remove(DirectionalLight* l) {
    _lights.erase(std::remove(_lights.begin(), _lights.end(), l), _lights.end());
}

}  // namespace engine::render
