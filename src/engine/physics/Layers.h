#pragma once

// Layers: 32 numbered layers. The engine names only layer 0, "Default"; the game registers the
// names of the others and which of them collide at start (LayerTable.h).
//
//   int crate = Layers::NameToLayer("Crate");        // -1 for a name that is not in the table
//   LayerMask m = Layers::GetMask({"Crate", "Wall"});
//   object.SetLayer(crate);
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

struct LayerTable;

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

    // Replaces the table of names and the matrix every new physics settings start from. Register
    // before the first physics object is made; the current engine's matrix is reset to the table's.
    static void Register(const LayerTable& table);
    // The registered table; until a game registers one, only "Default" is named and all collide.
    static const LayerTable& Registered();
};

}  // namespace engine::physics
