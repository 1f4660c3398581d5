/*
 * Turns a list of renderers into instanced draw batches for one frame. Build first picks each
 * mesh's detail and culls by bounding sphere, collecting casters and visible items separately; it
 * then sorts each group so that equal draws are neighbours and merges the runs. A batch is a range
 * into an instance array, so the arrays and batch lists must be used together.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine::render {

// glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside when -w
// <= x, y, z <= w in clip space, which gives one plane per row 3 plus or minus another row, with
// normals pointing inwards.
Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) {
        // Unit normals make the plane equation a true distance, which Intersects compares with a
        // radius.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const glm::vec3& c, float r) const {
    for (const auto& p : planes) {
        // Only a sphere wholly behind one plane is rejected: at distance -2, radius 3 stays and
        // radius 1 goes. Near the frustum's corners a sphere just outside may still pass, which
        // costs a draw but loses nothing visible.
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

namespace {
InstanceData toInstance(const glm::mat4& world, const glm::vec4& color) {
    return InstanceData{{world[0], world[1], world[2], world[3]}, color};
}

// Bounding sphere of a mesh box under a world matrix (scale taken as its largest axis).
void worldSphere(const Mesh& mesh, const glm::mat4& world, glm::vec3& centre, float& radius) {
    const glm::vec3 c = 0.5f * (mesh.boundsMin + mesh.boundsMax);
    const float r = 0.5f * glm::length(mesh.boundsMax - mesh.boundsMin);
    centre = glm::vec3(world * glm::vec4(c, 1.0f));
    // The lengths of the first three columns are the axis scales. Using the largest keeps the
    // sphere big enough under uneven scaling.
    const float s = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                              glm::length(glm::vec3(world[2]))});
    radius = r * s;
}
}  // namespace

// Items point at the renderers' matrices and mesh handles instead of copying them, so neither may
// change until Build returns.
void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection,
                        const glm::vec3& cameraPosition, bool withShadows,
                        const glm::mat4* lightViewProjection) {
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadowInstances.clear();
    shadow.clear();
    culled = 0;
    shadowCulled = 0;
    _casters.clear();
    _visible.clear();

    const Frustum frustum(viewProjection);
    // The identity is a placeholder; this frustum is consulted only when a light matrix was given.
    const Frustum lightFrustum(lightViewProjection ? *lightViewProjection : glm::mat4(1.0f));
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
        const glm::mat4& world = r->DrawWorld();
        glm::vec3 c;
        float radius;
        worldSphere(*r->mesh, world, c, radius);
        // Squared distance, which serves both for comparing and sorting without a square root.
        const float depth = glm::dot(c - cameraPosition, c - cameraPosition);
        // The switch distance grows with the object's size: a farRatio of 20 and radius 2 give 40,
        // so the far mesh is shown once depth exceeds 1600. A ratio of 0 turns the switch off.
        const float far = r->mesh->farRatio * radius;
        const MeshPtr& shown =
            r->mesh->farMesh && far > 0.0f && depth > far * far ? r->mesh->farMesh : r->mesh;
        // A far mesh without indices makes the object vanish at a distance, along with its shadow.
        if (shown->indices.empty()) {
            ++culled;
            continue;
        }
        // Casters are gathered before the camera test, because an object out of view can still
        // throw its shadow into it.
        if (withShadows && r->castShadows && r->material->castShadows &&
            r->material->blend == BlendMode::Opaque) {
            if (lightViewProjection && !lightFrustum.Intersects(c, radius)) {
                ++shadowCulled;
            } else {
                const MeshPtr& drawn = shown->shadowMesh ? shown->shadowMesh : shown;
                // Double-sided casters batch apart: their back faces must reach the map too.
                const std::uint64_t key = drawn->id * 2 + (r->material->doubleSided ? 1 : 0);
                _casters.push_back({r, &world, &drawn, key, 0.0f});
            }
        }
        if (!frustum.Intersects(c, radius)) {
            ++culled;
            continue;
        }
        _visible.push_back({r, &world, &shown, 0, depth});
    }

    // Shadow casters: one batch per mesh (and sidedness), whatever the material.
    std::sort(_casters.begin(), _casters.end(), [](const Item& a, const Item& b) {
        // The lowest key bit holds sidedness: mesh id 7 gives 14, or 15 when double-sided. The
        // pointer tie-break keeps different meshes with equal ids in separate runs.
        if (a.key != b.key) return a.key < b.key;
        return a.mesh->get() < b.mesh->get();
    });
    for (const Item& it : _casters) {
        const bool cull = (it.key & 1) == 0;
        if (shadow.empty() || shadow.back().mesh != *it.mesh || shadow.back().cullBackFaces != cull) {
            shadow.push_back(
                {*it.mesh, nullptr, static_cast<std::uint32_t>(shadowInstances.size()), 0, cull});
        }
        shadowInstances.push_back(toInstance(*it.world, glm::vec4(1.0f)));
        ++shadow.back().count;
    }

    // Opaque: grouped by material, then mesh. Transparent: by draw order, then far to near with
    // additive after blended.
    auto opaqueEnd = std::partition(_visible.begin(), _visible.end(), [](const Item& it) {
        return it.renderer->material->blend == BlendMode::Opaque;
    });
    std::sort(_visible.begin(), opaqueEnd, [](const Item& a, const Item& b) {
        if (a.renderer->material->id != b.renderer->material->id)
            return a.renderer->material->id < b.renderer->material->id;
        if (a.renderer->material != b.renderer->material) return a.renderer->material < b.renderer->material;
        if ((*a.mesh)->id != (*b.mesh)->id) return (*a.mesh)->id < (*b.mesh)->id;
        return a.mesh->get() < b.mesh->get();
    });
    std::sort(opaqueEnd, _visible.end(), [](const Item& a, const Item& b) {
        if (a.renderer->material->drawOrder != b.renderer->material->drawOrder)
            return a.renderer->material->drawOrder < b.renderer->material->drawOrder;
        const bool aa = a.renderer->material->blend == BlendMode::Additive;
        const bool ba = b.renderer->material->blend == BlendMode::Additive;
        // Where only one of the two is additive, a goes first exactly when b is the additive one.
        if (aa != ba) return ba;
        return a.depth > b.depth;
    });
    for (auto it = _visible.begin(); it != _visible.end(); ++it) {
        const bool isOpaque = it < opaqueEnd;
        auto& list = isOpaque ? opaque : transparent;
        const MeshRenderer* r = it->renderer;
        // Only the last batch can grow. Transparent items with materials A, B, A stay three
        // batches, because joining the two A's would break the back-to-front order.
        if (list.empty() || list.back().mesh != *it->mesh || list.back().material != r->material) {
            list.push_back({*it->mesh, r->material, static_cast<std::uint32_t>(instances.size()), 0});
        }
        // The tint travels with the instance, so renderers that differ only in colour share a
        // batch.
        instances.push_back(toInstance(*it->world, r->color));
        ++list.back().count;
    }
}

}  // namespace engine::render
