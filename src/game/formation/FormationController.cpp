/*
 * Sets up the board and answers questions about it. Init stores the grid, the allowed cells and
 * both callbacks, then places one stand per cell; the Team board also gets its drag settings. A
 * merge comes back from a stand through spawnNewLevel, which passes it on to the owner. The
 * searches and GetFormation keep no list of footballers: they ask the stands each time, so the
 * stands are the single record of who is where.
 */
#include "game/formation/FormationController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/GameLayers.h"
#include "game/progress/GameData.h"

namespace game::formation {

using foundation::GameLayers;

namespace {
// The engine's vector equality: squared distance below 1e-10.
bool sameCell(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = a - b;
    // The limit is on the squared distance, so points closer than 0.00001 count as one cell, while
    // neighbouring whole-number cells give 1 and stay apart.
    return glm::dot(d, d) < 1e-10f;
}
}  // namespace

void FormationController::Init(const GridCalcs& calcs, progress::GameData& gameData,
                               MergeCallback onMergePlayer, ChangeCallback onChange, bool isLeague) {
    _calcs = calcs;
    _cells = isLeague ? gameData.OpponentAllowedCoordinates() : gameData.AllowedCoordinates();
    _onMergePlayer = std::move(onMergePlayer);
    _onChange = std::move(onChange);
    // Runs after the fields above are filled: it dereferences the grid, walks the cells and gives
    // each stand its own copy of the change callback.
    setStands();
    if (!isLeague) {
        if (DragDropSystem* dd = dragDropSystem.Get()) {
            DragDropSystemParams& p = dd->Params();
            p.GroundLayer = GameLayers::StadiumLimits;
            p.ItemLayerMask = GameLayers::DummyPlayer;
            p.StandLayerMask = GameLayers::PlayerStand;
            p.SelectedItemYOffsetDistance = 2.0f;
            p.ItemDetectionRadius = 2.0f;
        }
    }
}

void FormationController::setStands() {
    const std::size_t used = std::min(_cells.size(), stands.size());
    for (std::size_t i = 0; i < used; ++i) {
        PlayerStand* stand = stands[i].Get();
        if (!stand) continue;
        const glm::vec2& c = _cells[i];
        const glm::vec3 p = _calcs->GetPosition(static_cast<std::int32_t>(std::trunc(c.x)),
                                                static_cast<std::int32_t>(std::trunc(c.y)));
        stand->SetStand(
            p, static_cast<int>(i), c,
            [this](int standIndex, std::int32_t level) { spawnNewLevel(standIndex, level); }, _onChange);
    }
    for (std::size_t i = _cells.size(); i < stands.size(); ++i) {
        if (PlayerStand* stand = stands[i].Get()) stand->Object().SetActive(false);
    }
}

// Turns the index reported by the stand back into the stand itself for the owner's callback. The
// level arrives already raised by the merge; an index outside the array or a dead reference ends
// the call without a footballer.
void FormationController::spawnNewLevel(int standIndex, std::int32_t level) {
    if (standIndex < 0 || static_cast<std::size_t>(standIndex) >= stands.size()) return;
    PlayerStand* stand = stands[static_cast<std::size_t>(standIndex)].Get();
    if (stand && _onMergePlayer) _onMergePlayer(*stand, level);
}

PlayerStand* FormationController::GetStand(const glm::vec2& coordinates) const {
    for (const auto& ref : stands) {
        PlayerStand* s = ref.Get();
        if (s && sameCell(s->Coordinates(), coordinates)) return s;
    }
    return nullptr;
}

PlayerStand* FormationController::GetFirstEmpty() const {
    for (const auto& ref : stands) {
        PlayerStand* s = ref.Get();
        // Stands beyond the allowed cells are switched off and take no footballer.
        if (s && s->Object().ActiveSelf() && s->IsEmpty()) return s;
    }
    return nullptr;
}

// Clears the stands' side of the link only: SetPlayer(nullptr) returns before it reaches the
// figure, whose own Stand() still names its old stand.
void FormationController::CleanStands() {
    for (const auto& ref : stands) {
        if (PlayerStand* s = ref.Get()) s->SetPlayer(nullptr);
    }
}

progress::Formation FormationController::GetFormation() const {
    progress::Formation out;
    for (const auto& ref : stands) {
        PlayerStand* s = ref.Get();
        if (!s || s->IsEmpty()) continue;
        auto slot = std::make_shared<progress::GameFormationSlot>();
        // A fresh record per call, so changing the returned formation does not alter the figures
        // on the board.
        slot->Player = s->GetPlayerStats();
        slot->Column = static_cast<std::int32_t>(std::trunc(s->Coordinates().x));
        slot->Row = static_cast<std::int32_t>(std::trunc(s->Coordinates().y));
        out.push_back(std::move(slot));
    }
    return out;
}

}  // namespace game::formation
