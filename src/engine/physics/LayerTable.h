#pragma once

// What a game registers at start: the names of its layers and which of them collide.
//
//   LayerTable table;
//   table.Name(3, "Crate").Name(8, "Limb");
//   table.matrix.CollideOnlyWith(8, Layers::MaskOf(Layers::Default));
//   Layers::Register(table);

#include <array>
#include <string>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Layers.h"

namespace engine::physics {

struct LayerTable {
    // By number; the numbers are what objects store, so a name never moves.
    std::array<std::string, Layers::kCount> names{"Default"};
    LayerCollisionMatrix matrix;  // every pair collides until the game says otherwise

    // Names `layer`; numbers outside 1..31 are left alone (layer 0 is always "Default").
    LayerTable& Name(int layer, std::string name);
};

}  // namespace engine::physics
