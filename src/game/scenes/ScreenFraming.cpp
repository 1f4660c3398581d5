/*
 * Works out what a camera must keep in view and which part of the screen is free to show it. The
 * point builders return world positions for the stands, the opponent's cells and the pitch.
 * AddFraming hands one such list to a CameraFraming on the rig, and AddUiWindow puts a
 * UiFramingWindow beside it that rewrites the framing's window from the laid-out UI on each
 * Update.
 */
#include "game/scenes/ScreenFraming.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/FrameDrawing.h"
#include "game/art/LookTuning.h"
#include "game/formation/GridCalcs.h"
#include "game/progress/GameData.h"

namespace game::scenes {

namespace tn = art::tuning;

namespace {
// A figure's level badge tops out about this far above its stand's centre (the badge keeps its
// size on screen, so this holds for the distances the cameras see the boards from).
constexpr float kFigureTop = 3.7f;

// Five points stand for a stand with its figure: four on the disc's rim and one at badge height
// over the centre.
void addStand(std::vector<glm::vec3>& out, const glm::vec3& c) {
    const float r = tn::kStandRadius;
    out.push_back(c + glm::vec3(-r, 0.0f, 0.0f));
    out.push_back(c + glm::vec3(r, 0.0f, 0.0f));
    out.push_back(c + glm::vec3(0.0f, 0.0f, -r));
    out.push_back(c + glm::vec3(0.0f, 0.0f, r));
    out.push_back(c + glm::vec3(0.0f, kFigureTop, 0.0f));
}

bool shown(const engine::ui::RectTransform* r) {
    return r && r->Object().ActiveInHierarchy() && r->IsLaidOut();
}
}  // namespace

void UiFramingWindow::Update() {
    auto* f = framing.Get();
    if (!f) return;
    // Edges are divided by the drawable's height, so a height of zero has to leave early.
    const float h = static_cast<float>(GetEngine().Service<engine::render::FrameDrawing>().drawableSize.y);
    if (h <= 0.0f) return;
    // Both starting values lie outside 0..1 and mean "nothing found", which leaves that side of
    // the window as it was. With a height of 2000, a shown element above ending at 300 gives a top
    // of 0.15, and one below starting at 1500 gives a bottom of 0.75.
    float top = -1.0f, bottom = 2.0f;
    for (const auto& ref : above)
        if (shown(ref.Get())) top = std::max(top, ref->GetScreenRect().max.y / h);
    for (const auto& ref : below)
        if (shown(ref.Get())) bottom = std::min(bottom, ref->GetScreenRect().min.y / h);
    if (top >= 0.0f) f->window.y = std::clamp(top, 0.0f, 0.9f);
    // The window keeps at least a tenth of the screen's height. Capping the top at 0.9 keeps this
    // clamp's lower bound from passing 1.
    if (bottom <= 1.0f) f->window.w = std::clamp(bottom, f->window.y + 0.1f, 1.0f);
}

std::vector<glm::vec3> MenuBoardPoints(const std::vector<glm::vec3>& standCentres) {
    std::vector<glm::vec3> out;
    for (const auto& c : standCentres) addStand(out, c);
    return out;
}

std::vector<glm::vec3> OpponentBoardPoints() {
    const formation::GridCalcs grid = formation::GridCalcs::Game();
    progress::GameData data;
    std::vector<glm::vec3> out;
    for (const glm::vec2& cell : data.OpponentAllowedCoordinates()) {
        const glm::vec3 p = grid.GetPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
        // Same height as on a built board: the board is lifted by the disc's height and a stand's
        // centre is 0.5 above that.
        addStand(out, p + glm::vec3(0.0f, tn::kStandHeight + 0.5f, 0.0f));
    }
    return out;
}

std::vector<glm::vec3> PitchPoints() {
    const float x = tn::kPitchWidth * 0.5f, z = tn::kPitchLength * 0.5f;
    const float gx = tn::kGoalWidth * 0.5f;
    return {{-x, 0.0f, -z},
            {x, 0.0f, -z},
            {-x, 0.0f, z},
            {x, 0.0f, z},
            // The player's goal with its net behind the line, the far goal's crossbar.
            {-gx, 0.0f, -z - tn::kGoalDepth},
            {gx, 0.0f, -z - tn::kGoalDepth},
            {-gx, tn::kGoalHeight, z},
            {gx, tn::kGoalHeight, z}};
}

engine::render::CameraFraming& AddFraming(engine::core::SceneObject& cameraRig, std::vector<glm::vec3> points,
                                          float baseFieldOfView) {
    auto* f = cameraRig.AddComponent<engine::render::CameraFraming>();
    f->points = std::move(points);
    f->baseFieldOfView = baseFieldOfView;
    return *f;
}

UiFramingWindow& AddUiWindow(engine::render::CameraFraming& framing,
                             std::vector<engine::core::Ref<engine::ui::RectTransform>> above,
                             std::vector<engine::core::Ref<engine::ui::RectTransform>> below) {
    auto* w = framing.Object().AddComponent<UiFramingWindow>();
    w->framing = &framing;
    w->above = std::move(above);
    w->below = std::move(below);
    return *w;
}

}  // namespace game::scenes
