#pragma once

// Layers: 32 numbered layers, named in one table (Layers.cpp).
//
//   int ball = Layers::NameToLayer("Ball");          // -1 for a name that is not in the table
//   LayerMask m = Layers::GetMask({"Ball", "GoalCollider"});
//   object.SetLayer(ball);
//
// Which layers collide with which is the LayerCollisionMatrix (LayerCollisionMatrix.h); queries take a
// LayerMask with bit n set for layer n.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

struct Layers {
    static constexpr int kCount = 32;

    static constexpr int Default = 0;

    // Layer number for a name; -1 when no layer has that name (the empty name included).
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    // Mask with the bits of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask MaskOf(int layer) {
        return (layer >= 0 && layer < kCount) ? (LayerMask{1} << layer) : LayerMask{0};
    }
};

}  // namespace engine::physics
