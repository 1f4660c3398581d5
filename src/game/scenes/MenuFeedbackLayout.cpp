/*
 * Creates a MenuFeedback object with three particle emitters as its children, and a stretched rect
 * under the caller's canvas for the coins. The component gets pointers to the emitters and the
 * overlay, along with the badge colours and the coin picture. The emitters hang under the feedback
 * object, not under the canvas.
 */
#include "game/scenes/MenuFeedbackLayout.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/ParticleLooks.h"
#include "game/menu/MenuFeedback.h"
#include "game/menu/MenuStyle.h"
#include "game/scenes/MenuFootballer.h"

namespace game::scenes {

namespace {
// Assigns `settings` into the new emitter, so a caller may pass a temporary look.
engine::fx::ParticleSystem& emitter(engine::core::Engine& engine, engine::core::SceneObject& parent,
                                    const char* name, const engine::fx::ParticleSettings& settings) {
    auto& o = engine.CreateObject(name, &parent);
    auto* ps = o.AddComponent<engine::fx::ParticleSystem>();
    ps->settings = settings;
    return *ps;
}
}  // namespace

menu::MenuFeedback& BuildMenuFeedback(engine::core::Engine& engine, engine::core::SceneObject& canvas) {
    auto& root = engine.CreateObject("MenuFeedback");
    auto* feedback = root.AddComponent<menu::MenuFeedback>();
    feedback->dust = &emitter(engine, root, "Dust", art::particles::MenuDust());
    feedback->burst = &emitter(engine, root, "MergeBurst", art::particles::MergeBurst());
    feedback->flash = &emitter(engine, root, "MergeFlash", art::particles::MergeFlash());
    feedback->levelColors = LevelBadgeColors();
    feedback->coinSprite = menu::style::CoinIcon();
    auto& overlay = engine::ui::build::CreateRect(canvas, "FeedbackOverlay");
    overlay.Stretch();
    feedback->overlay = &overlay.Object();
    return *feedback;
}

}  // namespace game::scenes
