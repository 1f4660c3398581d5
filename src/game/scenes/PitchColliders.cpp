#include "game/scenes/PitchColliders.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PlaneCollider.h"
#include "game/art/LookTuning.h"
#include "game/foundation/GameStrings.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::PlaneCollider;
namespace tn = tuning;

namespace {
// The boards are low; the walls that keep the ball in play reach well above what the ball's rise
// cap lets it climb (about 16.5 units).
constexpr float kColliderWallHeight = 30.0f;
// The ball must be wholly past the line before the goal volume reaches it.
constexpr float kGoalVolumeInset = 0.6f;
constexpr float kNetThickness = kNetWallThickness;

void solidBox(SceneObject& parent, const char* name, const glm::vec3& centre, const glm::vec3& size) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(centre);
    o.AddComponent<BoxCollider>(BoxCollider::Settings{.size = size});
}

void goalColliders(SceneObject& goal) {
    const float w = tn::kGoalWidth, h = tn::kGoalHeight, d = tn::kGoalDepth, r = tn::kGoalPostRadius;
    // Posts and bar: solid, so the ball rings off the frame.
    solidBox(goal, "PostL", {-w * 0.5f, h * 0.5f, 0}, {2 * r, h, 2 * r});
    solidBox(goal, "PostR", {w * 0.5f, h * 0.5f, 0}, {2 * r, h, 2 * r});
    solidBox(goal, "Bar", {0, h, 0}, {w, 2 * r, 2 * r});
    // The net's walls stop the ball behind the line.
    solidBox(goal, "NetBack", {0, h * 0.5f, -d - kNetThickness * 0.5f},
             {w + 2 * kNetThickness, h, kNetThickness});
    solidBox(goal, "NetSideL", {-w * 0.5f - kNetThickness * 0.5f, h * 0.5f, -d * 0.5f},
             {kNetThickness, h, d});
    solidBox(goal, "NetSideR", {w * 0.5f + kNetThickness * 0.5f, h * 0.5f, -d * 0.5f}, {kNetThickness, h, d});
    solidBox(goal, "NetRoof", {0, h + kNetThickness * 0.5f, -d * 0.5f}, {w, kNetThickness, d});
    // Above the bar the goal line is walled up as high as the boards' walls: a shot over the bar
    // comes back into play instead of leaving over the net.
    const float hoodBottom = h + r;
    const float hoodHeight = kColliderWallHeight - hoodBottom;
    solidBox(goal, "Hood", {0, hoodBottom + hoodHeight * 0.5f, -kNetThickness * 0.5f},
             {w + 2 * kNetThickness, hoodHeight, kNetThickness});

    const std::string tag =
        foundation::GameStrings::Instance().GetTag(foundation::GameStrings::TagValue::Goal);
    const std::string layer =
        foundation::GameStrings::Instance().GetLayer(foundation::GameStrings::LayerValue::Goal);
    goal.SetTag(tag);
    goal.SetLayer(engine::physics::Layers::NameToLayer(layer));
    const float depth = d - kGoalVolumeInset;
    goal.AddComponent<BoxCollider>(
        BoxCollider::Settings{.size = {w - 2 * r, h - r, depth},
                              .center = {0, (h - r) * 0.5f, -kGoalVolumeInset - depth * 0.5f},
                              .isTrigger = true});
}
}  // namespace

void AddPitchColliders(const PitchParts& pitch) {
    if (!pitch.root) return;
    auto& engine = pitch.root->GetEngine();
    // The pitch's surface. A plane: fallen footballers lie on it with all their limbs, and a box
    // costs a general convex test per limb and step.
    auto& ground = engine.CreateObject("GroundCollider", pitch.root);
    ground.AddComponent<PlaneCollider>();

    const auto specs = tn::PitchWalls();
    for (std::size_t i = 0; i < pitch.walls.size() && i < specs.size(); ++i) {
        const tn::WallPiece& w = specs[i];
        glm::vec3 size{w.size.x, std::max(w.size.y, kColliderWallHeight), w.size.z};
        glm::vec3 centre{0, size.y * 0.5f - w.size.y * 0.5f, 0};
        // Deeper outward, the inner face where the boards' is.
        const float grow = kColliderWallDepth - tn::kWallThickness;
        if (w.size.x <= tn::kWallThickness) {
            size.x = kColliderWallDepth;
            centre.x = std::copysign(0.5f * grow, w.centre.x);
        } else {
            size.z = kColliderWallDepth;
            centre.z = std::copysign(0.5f * grow, w.centre.z);
        }
        pitch.walls[i]->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size, .center = centre});
    }
    if (pitch.playerGoal) goalColliders(*pitch.playerGoal);
    if (pitch.opponentGoal) goalColliders(*pitch.opponentGoal);
}

}  // namespace game::scenes
