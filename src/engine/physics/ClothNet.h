#pragma once

// A rectangular cloth (Bullet soft body) in the object's local x/y plane, centred on the object,
// pinned along chosen edges. It sags under gravity and is pushed by the sphere colliders registered
// with it (only those: it ignores every other collider). Pinned vertices follow the transform.
//
//   auto* net = frame.AddComponent<ClothNet>(ClothNet::Settings{.size = {7, 2.5f}, .resolution = {15, 6}});
//   net->AddSphere(ballSphere);
//   for (const glm::vec3& v : net->Vertices()) ...   // world space, row by row from the bottom-left
//
// Vertex (ix, iy) is at index iy * resolution.x + ix; ix runs along +x, iy along +y (up).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics {

class PhysicsWorld;
class SphereCollider;
namespace detail {
struct Proxy;
class WorldState;
}  // namespace detail

class ClothNet : public core::Component {
public:
    enum Edge : std::uint32_t { kNoEdge = 0, kBottom = 1, kTop = 2, kLeft = 4, kRight = 8 };
    struct Settings {
        glm::vec2 size{4.0f, 2.0f};    // local units, scaled by the object's scale
        glm::ivec2 resolution{12, 6};  // vertices along x and y (at least 2 each)
        std::uint32_t pinnedEdges = kTop | kLeft | kRight;
        float mass = 1.0f;       // whole cloth
        float stiffness = 0.8f;  // 0..1, stretch stiffness of the links
        float damping = 0.05f;
    };
    ClothNet() : ClothNet(Settings{}) {}
    explicit ClothNet(const Settings& settings);
    ~ClothNet() override;

    void AddSphere(SphereCollider* sphere);
    void RemoveSphere(SphereCollider* sphere);
    std::vector<SphereCollider*> Spheres() const;

    const Settings& GetSettings() const { return _settings; }
    // World-space vertex positions; the rest positions until the cloth is in a world.
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    // Two triangles per grid cell, counter-clockwise seen from local +z.
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    bool IsInWorld() const { return _proxy != nullptr; }
    // Not simulated for now: at rest with none of its spheres near (PhysicsSettings::clothSleeps).
    bool IsAsleep() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::WorldState;
    void buildRestGrid();
    bool isPinned(int ix, int iy) const;

    Settings _settings;
    std::vector<core::Ref<SphereCollider>> _spheres;
    std::vector<glm::vec3> _vertices;
    std::vector<std::uint32_t> _indices;
    PhysicsWorld* _world = nullptr;
    detail::Proxy* _proxy = nullptr;
};

}  // namespace engine::physics
