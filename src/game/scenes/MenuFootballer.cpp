#include "game/scenes/MenuFootballer.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/FootballerLook.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerAnimator.h"
#include "game/formation/TeamKit.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/ScreenFit.h"
#include "game/scenes/FootballerRig.h"
#include "game/scenes/TeamKitDresser.h"

namespace game::scenes {

using engine::core::SceneObject;

namespace {
// The pick box: a little wider than the figure so a finger finds it easily.
const glm::vec3 kDummyPickSize{1.4f, 2.6f, 1.4f};
// Badge: canvas units of the reference screen, drawn at the same size whatever the distance.
constexpr float kBadgeSize = 62.0f;

const engine::render::BitmapPtr& badgeDisc() {
    static const engine::render::BitmapPtr disc = engine::ui::sprites::Disc(128);
    return disc;
}
const engine::render::BitmapPtr& badgeRing() {
    static const engine::render::BitmapPtr ring = engine::ui::sprites::Ring(128, 14);
    return ring;
}

void addBadge(SceneObject& root, float scale) {
    namespace ui = engine::ui;
    auto& badge = root.GetEngine().CreateObject("LevelBadge", &root);
    auto* canvas = badge.AddComponent<ui::Canvas>();
    canvas->mode = ui::CanvasMode::WorldPoint;
    // A press on a badge must reach the figure under it.
    canvas->takesPointers = false;
    foundation::UseScreenFit(*canvas);
    canvas->worldRectSize = glm::vec2(kBadgeSize);
    // Over the head: the root stands 0.5 above the soles.
    canvas->worldOffset = glm::vec3(0.0f, 2.05f * scale - 0.5f + 0.45f, 0.0f);

    // Its graphics take no presses either, should the canvas ever take them.
    ui::Image& shadow =
        ui::build::CreateImage(badge, "Shadow", {0, 0, 0, 0.30f}, badgeDisc(), glm::vec2(kBadgeSize));
    shadow.raycastTarget = false;
    shadow.Object().GetComponent<ui::RectTransform>()->anchoredPosition = {0.0f, -4.0f};
    ui::Image& disc =
        ui::build::CreateImage(badge, "Background", glm::vec4(1.0f), badgeDisc(), glm::vec2(kBadgeSize));
    disc.raycastTarget = false;
    ui::Image& ring =
        ui::build::CreateImage(disc.Object(), "Ring", {1, 1, 1, 0.95f}, badgeRing(), glm::vec2(kBadgeSize));
    ring.raycastTarget = false;
    ui::Label& text =
        ui::build::CreateLabel(disc.Object(), "Level", "1", kBadgeSize * 0.6f, glm::vec2(kBadgeSize));
    text.bold = true;
    text.outlineWidth = 3.0f;
    text.outlineColor = {0.0f, 0.0f, 0.0f, 0.55f};

    auto* look = badge.AddComponent<formation::DummyPlayerUI>();
    look->backgroundColors = LevelBadgeColors();
    look->levelBackground = &disc;
    look->levelText = &text;
    root.GetComponent<formation::FormationDummyPlayer>()->ui = look;
}
}  // namespace

const std::vector<glm::vec4>& LevelBadgeColors() {
    static const std::vector<glm::vec4> colors = {
        {0.50f, 0.58f, 0.68f, 1.0f},  // 1 slate
        {0.20f, 0.70f, 0.34f, 1.0f},  // 2 green
        {0.16f, 0.50f, 0.96f, 1.0f},  // 3 blue
        {0.64f, 0.30f, 0.92f, 1.0f},  // 4 purple
        {0.98f, 0.60f, 0.08f, 1.0f},  // 5 gold
    };
    return colors;
}

void BuildMenuFootballer(SceneObject& root, int level) {
    auto* figure = root.AddComponent<formation::FormationDummyPlayer>();
    root.SetLayer(foundation::GameLayers::DummyPlayer);
    FootballerRigSettings s;
    s.scale = LevelScale(level);
    s.limbPhysics = false;
    s.bodyCollider = false;
    // One template serves the player's board and the League board's opponents.
    auto* kit = root.AddComponent<formation::TeamKit>();
    s.dressLimb = BothKitsDresser(*kit, level);
    const FootballerRigParts parts = BuildFootballerRig(root, s);
    figure->animator = parts.playerAnimator;
    figure->kit = kit;
    root.AddComponent<engine::physics::BoxCollider>(engine::physics::BoxCollider::Settings{
        .size = kDummyPickSize * s.scale, .center = {0.0f, kDummyPickSize.y * 0.5f * s.scale - 0.5f, 0.0f}});
    addBadge(root, s.scale);
}

}  // namespace game::scenes
