/*
 * Stores one mask per layer, where row a holds the bit of b when the two collide.
 * IgnoreLayerCollision writes both rows, which keeps the table symmetric, and CollideOnlyWith goes
 * through it for the same reason.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine::physics {

namespace {
bool valid(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() { _rows.fill(kAllLayers); }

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

void LayerCollisionMatrix::CollideOnlyWith(int layer, LayerMask others) {
    if (!valid(layer)) return;
    // The layer's own pair is covered too: it meets itself only if its own bit is in `others`.
    // Each pass raises the version.
    for (int l = 0; l < Layers::kCount; ++l)
        IgnoreLayerCollision(layer, l, (others & Layers::MaskOf(l)) == 0);
}

void LayerCollisionMatrix::SetFrom(const LayerCollisionMatrix& other) {
    _rows = other._rows;
    ++_version;
}

bool LayerCollisionMatrix::GetIgnoreLayerCollision(int a, int b) const {
    // An invalid layer reads as not ignored here, while CollisionMask gives it an empty mask.
    if (!valid(a) || !valid(b)) return false;
    return (_rows[static_cast<std::size_t>(a)] & Layers::MaskOf(b)) == 0;
}

LayerMask LayerCollisionMatrix::CollisionMask(int layer) const {
    return valid(layer) ? _rows[static_cast<std::size_t>(layer)] : 0;
}

}  // namespace engine::physics
