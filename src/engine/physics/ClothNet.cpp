/*
 * Keeps the grid, triangle list and sphere list of a cloth, while the world's state handles its
 * simulation. Indices depend only on the resolution and are built once in the constructor; rest
 * positions need the transform, so they wait for Awake. Enabling registers the cloth, and sphere
 * changes are passed on only while _world is set.
 */
#include "engine/physics/ClothNet.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics {

ClothNet::ClothNet(const Settings& settings) : _settings(settings) {
    // Two per side is the least that makes a cell, and it keeps buildRestGrid from dividing by
    // zero at rx - 1 and ry - 1.
    _settings.resolution = glm::max(_settings.resolution, glm::ivec2(2));
    const int rx = _settings.resolution.x;
    const int ry = _settings.resolution.y;
    _indices.reserve(static_cast<std::size_t>((rx - 1) * (ry - 1) * 6));
    for (int iy = 0; iy + 1 < ry; ++iy) {
        for (int ix = 0; ix + 1 < rx; ++ix) {
            const auto i = static_cast<std::uint32_t>(iy * rx + ix);
            const auto r = static_cast<std::uint32_t>(rx);
            // With rx = 4, cell (1, 0) has i = 1 and gives triangles 1, 2, 6 and 1, 6, 5.
            _indices.insert(_indices.end(), {i, i + 1, i + r + 1, i, i + r + 1, i + r});
        }
    }
}

bool ClothNet::IsAsleep() const { return _proxy && !_proxy->object->isActive(); }

ClothNet::~ClothNet() {
    if (_world) _world->state().RemoveCloth(*this);
}

void ClothNet::Awake() { buildRestGrid(); }

void ClothNet::buildRestGrid() {
    const int rx = _settings.resolution.x;
    const int ry = _settings.resolution.y;
    _vertices.resize(static_cast<std::size_t>(rx * ry));
    const core::Transform& t = GetTransform();
    for (int iy = 0; iy < ry; ++iy) {
        for (int ix = 0; ix < rx; ++ix) {
            // Maps each index to -0.5..0.5 of the size: width 4 with 5 columns puts ix = 0, 2, 4
            // at x = -2, 0, 2.
            const glm::vec3 local(
                _settings.size.x * (static_cast<float>(ix) / static_cast<float>(rx - 1) - 0.5f),
                _settings.size.y * (static_cast<float>(iy) / static_cast<float>(ry - 1) - 0.5f), 0.0f);
            _vertices[static_cast<std::size_t>(iy * rx + ix)] = t.TransformPoint(local);
        }
    }
}

bool ClothNet::isPinned(int ix, int iy) const {
    const std::uint32_t e = _settings.pinnedEdges;
    // A corner is pinned if either of its edges is: with the default edges, (0, 0) is held by
    // kLeft although kBottom is off.
    return ((e & kBottom) && iy == 0) || ((e & kTop) && iy == _settings.resolution.y - 1) ||
           ((e & kLeft) && ix == 0) || ((e & kRight) && ix == _settings.resolution.x - 1);
}

void ClothNet::OnEnable() { PhysicsWorld::For(GetEngine()).state().AddCloth(*this); }

void ClothNet::OnDisable() {
    if (_world) {
        _world->state().RemoveCloth(*this);
    } else if (auto* settings = GetEngine().FindService<PhysicsSettings>()) {
        settings->stopWaiting(*this);
    }
}

void ClothNet::AddSphere(SphereCollider* sphere) {
    if (!sphere) return;
    for (const auto& s : _spheres) {
        // Adding a sphere twice leaves the list as it is and does not notify the world.
        if (s.Get() == sphere) return;
    }
    _spheres.emplace_back(sphere);
    if (_world) _world->state().ClothSpheresChanged(*this);
}

void ClothNet::RemoveSphere(SphereCollider* sphere) {
    // Also drops references that no longer point at a sphere; Spheres() skips those in the
    // meantime.
    _spheres.erase(
        std::remove_if(_spheres.begin(), _spheres.end(),
                       [sphere](const core::Ref<SphereCollider>& s) { return !s || s.Get() == sphere; }),
        _spheres.end());
    if (_world) _world->state().ClothSpheresChanged(*this);
}

std::vector<SphereCollider*> ClothNet::Spheres() const {
    std::vector<SphereCollider*> out;
    for (const auto& s : _spheres) {
        if (SphereCollider* p = s.Get()) out.push_back(p);
    }
    return out;
}

}  // namespace engine::physics
