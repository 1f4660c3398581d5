#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

// The sponsors' signs of the advertising boards and the big screens, painted once into one sheet
// so every board of a ground is one textured mesh.
namespace game::art {

struct SignSheet {
    engine::render::BitmapPtr image;
    std::vector<glm::vec4> cells;   // uv rectangles (u0, v0, u1, v1) of the signs, top row first
    std::vector<glm::vec3> colors;  // each sign's background, for the rest of its board
    glm::vec4 plain{0.0f};          // a white patch for the parts of a mesh that show no sign
};

// Built on first use and kept for the run.
const SignSheet& Signs();

// Shirt numbers 0..9 (cell i shows digit i): white with a dark rim on clear ground, for a
// material with an alpha cutoff.
const SignSheet& KitNumbers();

}  // namespace game::art
