/*
 * Dresses a limb in the player's kit and pairs each of its mesh renderers with the colour the
 * computer's kit gives the same part. The pairs collect in TeamKit::parts, one limb per call of
 * the returned function.
 */
#include "game/scenes/TeamKitDresser.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/formation/TeamKit.h"

namespace game::scenes {

using engine::core::SceneObject;

std::function<void(SceneObject&, const art::LimbShape&)> BothKitsDresser(formation::TeamKit& kit, int level) {
    // `kit` is captured by reference, so it must outlive the returned function.
    return [&kit, level](SceneObject& limb, const art::LimbShape& shape) {
        auto& engine = limb.GetEngine();
        // Children the limb already had are skipped; only those added by this dressing count.
        const std::size_t before = limb.Children().size();
        art::DressLimb(limb, shape, level, true);
        std::vector<engine::render::MeshRenderer*> mine;
        const auto children = limb.Children();
        for (std::size_t i = before; i < children.size(); ++i) {
            for (auto* r : children[i]->GetComponentsInChildren<engine::render::MeshRenderer>(true))
                mine.push_back(r);
        }
        // The computer's dress, built aside only to read its colours.
        auto& scratch = engine.CreateObject("KitScratch");
        scratch.SetActive(false);
        art::DressLimb(scratch, shape, level, false);
        const auto theirs = scratch.GetComponentsInChildren<engine::render::MeshRenderer>(true);
        // Parts are matched by index, so nothing is recorded when the two dresses differ in count.
        if (theirs.size() == mine.size()) {
            for (std::size_t i = 0; i < mine.size(); ++i) {
                kit.parts.push_back({mine[i], mine[i]->color, theirs[i]->color});
            }
        }
        engine.Destroy(&scratch);
    };
}

}  // namespace game::scenes
