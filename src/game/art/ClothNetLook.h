#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ClothNet.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game::art {

// Draws the cloth on its object: a mesh rebuilt from the cloth's vertices after each frame's physics,
// with normals from the bent surface so the net is lit like everything else. The mesh pattern keeps
// its size on the cloth: uv counts `cell`s of the cloth at rest.
class ClothNetLook : public engine::core::Component {
public:
    float cell = 0.28f;

    explicit ClothNetLook(engine::render::MaterialPtr material, const glm::vec4& color = glm::vec4(1.0f));

    void Awake() override;
    void LateUpdate() override;

    const engine::render::Mesh* CurrentMesh() const { return _mesh.get(); }
    std::uint32_t Rebuilds() const { return _mesh ? _mesh->revision : 0; }

private:
    void build();
    void refresh();

    engine::render::MaterialPtr _material;
    glm::vec4 _color;
    engine::core::Ref<engine::physics::ClothNet> _cloth;
    engine::core::Ref<engine::render::MeshRenderer> _renderer;
    std::shared_ptr<engine::render::Mesh> _mesh;
    std::vector<glm::vec3> _last;    // world vertices after the last fixed step seen
    std::vector<glm::vec3> _before;  // and before it: with smoothed motion the mesh lies between
    double _stepSeen = -1.0;         // fixed time of the last refresh
};

}  // namespace game::art
