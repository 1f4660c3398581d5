#include "engine/physics/LayerCollisionMatrix.h"

namespace engine::physics {

namespace {
bool valid(int layer) { return layer >= 0 && layer < Layers::kCount; }
// Ragdoll limbs meet only the ground and walls until the game sets its own matrix.
constexpr int kRagdollLayer = 8;
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    _rows.fill(kAllLayers);
    for (int l = 0; l < Layers::kCount; ++l) {
        if (l != Layers::Default) IgnoreLayerCollision(kRagdollLayer, l, true);
    }
    _version = 0;
}

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!valid(a) || !valid(b)) return;
    auto& ra = _rows[static_cast<std::size_t>(a)];
    auto& rb = _rows[static_cast<std::size_t>(b)];
    if (ignore) {
        ra &= ~Layers::MaskOf(b);
        rb &= ~Layers::MaskOf(a);
    } else {
        ra |= Layers::MaskOf(b);
        rb |= Layers::MaskOf(a);
    }
    ++_version;
}

bool LayerCollisionMatrix::GetIgnoreLayerCollision(int a, int b) const {
    if (!valid(a) || !valid(b)) return false;
    return (_rows[static_cast<std::size_t>(a)] & Layers::MaskOf(b)) == 0;
}

LayerMask LayerCollisionMatrix::CollisionMask(int layer) const {
    return valid(layer) ? _rows[static_cast<std::size_t>(layer)] : 0;
}

}  // namespace engine::physics
