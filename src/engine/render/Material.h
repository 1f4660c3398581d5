#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine::render {

enum class BlendMode : std::uint8_t {
    Opaque,       // depth-written, shadow-casting
    Transparent,  // alpha-blended, drawn back to front after opaque geometry
    Additive,     // glow (fire, sparks), drawn with the transparent pass
};

// How a surface looks. Shared by many renderers; renderers with the same mesh and material are
// drawn together in one instanced call, so keep materials few and vary colour per renderer
// (MeshRenderer::color) where possible.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};  // multiplied with vertex colours and the renderer's tint
    BitmapPtr texture;      // null: none; sampled with uv * uvScale, repeating
    glm::vec2 uvScale{1.0f};
    glm::vec3 emission{0.0f};  // added after lighting (lamps, fire)
    bool lit = true;           // false: colour as is, no light or shadow
    float specular = 0.0f;     // 0..1 strength of a soft highlight
    float rim = 0.0f;          // 0..1 light on silhouettes, makes figures read against the grass
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;  // nets, flat cards
    float alphaCutoff = 0.0f;  // > 0: pixels less opaque than this are dropped (printed numbers, leaves)
    bool castShadows = true;
    bool receiveShadows = true;
    // Blended materials draw in rising order, each order far to near: flat marks on the ground
    // (below everything blended above them) go first, so they batch instead of interleaving.
    int drawOrder = 0;
    std::uint64_t id = NextId();  // batching key

    static std::uint64_t NextId();
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, const glm::vec4& color = glm::vec4(1.0f)) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

}  // namespace engine::render
