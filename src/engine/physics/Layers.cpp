/*
 * Keeps one shared layer table and answers name, number and mask lookups from it. Register
 * replaces the table as a whole and also copies its collision rules into the current engine's
 * PhysicsSettings; with no engine or no such service, only the table changes.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Engine.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine::physics {

namespace {
LayerTable& registered() {
    // Built on first use, so lookups work before anything is registered.
    static LayerTable table;
    return table;
}
}  // namespace

LayerTable& LayerTable::Name(int layer, std::string name) {
    if (layer > Layers::Default && layer < Layers::kCount)
        names[static_cast<std::size_t>(layer)] = std::move(name);
    return *this;
}

void Layers::Register(const LayerTable& table) {
    LayerTable& r = registered();
    r = table;
    r.names[Default] = "Default";
    if (core::Engine* engine = core::Engine::Current()) {
        if (auto* settings = engine->FindService<PhysicsSettings>()) settings->Matrix().SetFrom(r.matrix);
    }
}

const LayerTable& Layers::Registered() { return registered(); }

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty names, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    const LayerTable& t = registered();
    for (int i = 0; i < kCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (t.names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return registered().names[static_cast<std::size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace engine::physics
