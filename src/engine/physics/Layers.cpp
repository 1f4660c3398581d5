#include "engine/physics/Layers.h"

#include <array>

namespace engine::physics {

namespace {
// The one table of layer names; the numbers are what objects store, so entries never move.
constexpr std::array<std::string_view, Layers::kCount> kNames = {
    "Default",             // 0
    "PlayerCollider",      // 1
    "GoalCollider",        // 2
    "Ball",                // 3
    "CollectablePowerUp",  // 4
    "StadiumLimits",       // 5
    "DummyPlayer",         // 6
    "PlayerStand",         // 7
    "PlayerLimb",          // 8
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return std::string(kNames[static_cast<std::size_t>(layer)]);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace engine::physics
