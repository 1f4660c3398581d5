#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

// The shared materials of the game's look and a helper that hangs a mesh under an object.
// Materials are shared by everything that uses them (that is what keeps draw calls low): colour a
// single object through its renderer's `color`, never by changing a shared material.
namespace game::art::looks {

using engine::render::MaterialPtr;
using engine::render::MeshPtr;

MaterialPtr Standard();      // lit, takes vertex colours and the renderer's tint
MaterialPtr Shiny();         // lit with a highlight: ball, goal frames
MaterialPtr Icon();          // lit, glowing a little, bright rim: power-up icons read from afar
MaterialPtr Character();     // lit with a rim light so figures stand out from the grass
MaterialPtr Grass();         // lit, with a fine grass grain texture
MaterialPtr Unlit();         // flat colour: outlines, marks on the ground
MaterialPtr Glow();          // additive: fire, sparkles, halos
MaterialPtr Glass();         // blended: ice, shields
MaterialPtr Net();           // blended, double-sided mesh texture for the goal nets
MaterialPtr Fire();          // the fire look: additive, hot orange
MaterialPtr Signboard();     // lit, over the sponsors' sign sheet (Signs.h)
MaterialPtr GlowingSigns();  // flat colour over the sign sheet: lamps, screens
MaterialPtr KitNumber();     // lit, cut out of the shirt-number sheet (Signs.h)
MaterialPtr Decal();         // flat, blended colour lying on the pitch (marks)

struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// A child object of `parent` named `name` that draws `mesh` with `material`, tinted `color`.
engine::render::MeshRenderer* AddPart(engine::core::SceneObject& parent, const std::string& name,
                                      MeshPtr mesh, MaterialPtr material,
                                      const glm::vec4& color = glm::vec4(1.0f),
                                      const Placement& placement = {});
inline glm::vec4 Opaque(const glm::vec3& c) { return glm::vec4(c, 1.0f); }

}  // namespace game::art::looks
