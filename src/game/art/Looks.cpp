/*
 * Builds the game's materials on first request and hands the same pointer back on later calls.
 * Each getter keeps a static slot and passes it to cached with a lambda that makes and fills the
 * material, so a change made through a returned pointer reaches everything drawn with it. The
 * grass and net paint their textures in code, while the sign and number materials take theirs from
 * the sheets. AddPart then joins a mesh and a material under a scene object and leaves colour to
 * the renderer.
 */
#include "game/art/Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/art/Palette.h"
#include "game/art/Signs.h"

namespace game::art::looks {

using engine::render::Bitmap;
using engine::render::BlendMode;
using engine::render::MakeMaterial;

namespace {
// The slot is the caller's static, taken by reference so the new pointer lands there. make runs
// while the slot is empty; after that its settings are skipped, so one slot must serve one recipe.
template <class F>
MaterialPtr cached(MaterialPtr& slot, F make) {
    if (!slot) slot = make();
    return slot;
}

// Fine speckle of blades, near 1 so it only adds grain to the stripes' colours.
engine::render::BitmapPtr grassGrain() {
    return engine::render::PaintLater(128, 128, 4, "GrassGrain", [](Bitmap& img) {
        engine::core::Random rnd(7);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const float n = 0.9f + 0.1f * rnd.Value() + 0.04f * std::sin(static_cast<float>(x) * 0.7f);
                // The sum can pass 1: with a random value near 1, 0.9 + 0.1 + 0.04 gives 1.04,
                // which would be 265 and not fit a byte, so it is clamped before the cast.
                const auto v = static_cast<std::uint8_t>(std::clamp(n, 0.0f, 1.0f) * 255.0f);
                const std::size_t i = static_cast<std::size_t>((y * 128 + x) * 4);
                img.rgba[i] = v;
                // v + 4 is worked out as an int, so 253 becomes 257 and is capped at 255, where a
                // byte would wrap to 1.
                img.rgba[i + 1] = static_cast<std::uint8_t>(std::min(255, v + 4));
                img.rgba[i + 2] = v;
                img.rgba[i + 3] = 255;
            }
        }
    });
}

// A square mesh cell: thin white cords on clear, repeated over the net's quads.
engine::render::BitmapPtr netPattern() {
    constexpr int n = 32;
    return engine::render::PaintLater(n, n, 4, "NetPattern", [](Bitmap& img) {
        // White goes under the clear texels too, and the loop below rewrites alpha alone. Black
        // there could bleed a dark fringe into the cords when the texture is filtered.
        std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t{255});
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int dx = std::min(x, n - 1 - x), dy = std::min(y, n - 1 - y);
                const int d = std::min(dx, dy);
                // d is the distance to the nearest edge: 0 is solid, 1 is softened and the rest is
                // clear. Cells side by side put their edges together, so a cord is four texels
                // wide with alphas 150, 255, 255, 150.
                const std::uint8_t a = d == 0 ? 255 : d == 1 ? 150 : 0;
                img.rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] = a;
            }
        }
    });
}
}  // namespace

MaterialPtr Standard() {
    static MaterialPtr m;
    return cached(m, [] { return MakeMaterial("Standard"); });
}

MaterialPtr Shiny() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Shiny");
        mat->specular = 0.55f;
        mat->rim = 0.08f;
        return mat;
    });
}

MaterialPtr Icon() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Icon");
        mat->specular = 0.6f;
        mat->rim = 0.35f;
        mat->emission = glm::vec3(0.18f);
        return mat;
    });
}

MaterialPtr Character() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Character");
        mat->rim = 0.22f;
        mat->specular = 0.12f;
        return mat;
    });
}

MaterialPtr Grass() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Grass");
        mat->texture = grassGrain();
        mat->uvScale = glm::vec2(18.0f, 34.0f);
        mat->castShadows = false;
        return mat;
    });
}

MaterialPtr Unlit() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Unlit");
        mat->lit = false;
        mat->castShadows = false;
        return mat;
    });
}

MaterialPtr Glow() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Glow");
        mat->lit = false;
        mat->blend = BlendMode::Additive;
        mat->castShadows = false;
        mat->doubleSided = true;
        return mat;
    });
}

MaterialPtr Glass() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Glass");
        mat->blend = BlendMode::Transparent;
        mat->specular = 0.9f;
        mat->rim = 0.45f;
        mat->castShadows = false;
        return mat;
    });
}

MaterialPtr Net() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Net", palette::kNet);
        mat->texture = netPattern();
        mat->blend = BlendMode::Transparent;
        mat->doubleSided = true;
        mat->castShadows = false;
        mat->receiveShadows = false;
        return mat;
    });
}

MaterialPtr Fire() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Fire", glm::vec4(palette::kFire, 0.85f));
        mat->lit = false;
        mat->blend = BlendMode::Additive;
        mat->emission = palette::kFireCore * 0.25f;
        mat->castShadows = false;
        mat->doubleSided = true;
        return mat;
    });
}

MaterialPtr Signboard() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Signboard");
        mat->texture = Signs().image;
        mat->specular = 0.15f;
        return mat;
    });
}

MaterialPtr GlowingSigns() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("GlowingSigns");
        mat->texture = Signs().image;
        mat->lit = false;
        mat->castShadows = false;
        return mat;
    });
}

MaterialPtr KitNumber() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("KitNumber");
        mat->texture = KitNumbers().image;
        mat->alphaCutoff = 0.5f;
        mat->castShadows = false;
        // The same rim as Character, so that a number on a shirt catches the edge light as the
        // figure does; change the two together.
        mat->rim = 0.22f;
        return mat;
    });
}

MaterialPtr Decal() {
    static MaterialPtr m;
    return cached(m, [] {
        auto mat = MakeMaterial("Decal");
        mat->lit = false;
        mat->blend = BlendMode::Transparent;
        mat->castShadows = false;
        mat->drawOrder = -1;  // flat on the grass, under whatever else is see-through
        return mat;
    });
}

engine::render::MeshRenderer* AddPart(engine::core::SceneObject& parent, const std::string& name,
                                      MeshPtr mesh, MaterialPtr material, const glm::vec4& color,
                                      const Placement& placement) {
    // The child is created under the parent first, so the placement below is local to the parent
    // and moves with it. The renderer is returned so that a caller can change settings for this
    // one part, as AddGoalLook does with castShadows.
    auto& obj = parent.GetEngine().CreateObject(name, &parent);
    auto& t = obj.GetTransform();
    t.SetLocalPosition(placement.position);
    t.SetLocalRotation(placement.rotation);
    t.SetLocalScale(placement.scale);
    return obj.AddComponent<engine::render::MeshRenderer>(std::move(mesh), std::move(material), color);
}

}  // namespace game::art::looks
