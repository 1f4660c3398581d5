/*
 * Builds one side's formation from its slot list, works out how far the root may travel and hands
 * the root to a movement driver. The driver reports movement and facing back through onInputChange
 * and onRotationChange, which pass them to the footballers. _currentState decides which power-up
 * effects may start, and setMovementOnState turns the driver on or off to match it. Freeze and
 * speed end through delayed jobs that look at the state first, so they do not restart a side that
 * has been stopped or is going home. Init has to come before the other calls.
 */
#include "game/match/teams/PlayFormationController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/fx/Tweener.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/match/footballer/PlayerFormationMark.h"

namespace game::match {

using engine::core::SceneObject;
using foundation::BehaviourExtensions;
using foundation::ResourcesPooler;
using State = PlayFormationController::ControllerMovementState;

void PlayFormationController::Init(bool isPlayer, std::shared_ptr<progress::Formation> gameFormationSlot,
                                   const formation::GridCalcs& gridCalcs, const glm::vec2& fieldSize,
                                   IFormationMovement* movement,
                                   std::function<void(GlobalPowerups, float)> onCollectCollectable) {
    // With the root at the origin, grid positions serve unchanged as offsets from it, which
    // getLimits also counts on.
    if (auto* root = formationParent.Get()) root->GetTransform().SetPosition(glm::vec3(0.0f));
    onInputChangeEvents.clear();
    onRotationchangeEvents.clear();
    _isPlayer = isPlayer;
    _gameFormationSlot = std::move(gameFormationSlot);
    _onCollectCollectable = std::move(onCollectCollectable);
    _calcs = gridCalcs;
    _fieldSize = fieldSize;
    _movement = movement;
    // This stays null for a driver that is not a component, and setMovementOnState then never
    // turns it on.
    _movementComponent = dynamic_cast<engine::core::Component*>(movement);
    // The footballers must exist before the driver's Init below, since a driver such as
    // DummyFormationMovement searches the root's children for them at that point.
    setSlots();
    _limits = getLimits();
    if (_movement) {
        _movement->Init(
            _limits, formationParent.Get(), [this](bool isStart) { onInputChange(isStart); },
            [this](const glm::quat& q) { onRotationChange(q); });
    }
}

// Keeps only the slots that hold a player. Spawning and limits both go through this list, so empty
// slots neither produce a footballer nor narrow the range.
std::vector<const progress::GameFormationSlot*> PlayFormationController::entries() const {
    std::vector<const progress::GameFormationSlot*> out;
    if (!_gameFormationSlot) return out;
    for (const auto& s : *_gameFormationSlot) {
        if (s && s->Player) out.push_back(s.get());
    }
    return out;
}

void PlayFormationController::setSlots() {
    SceneObject* root = formationParent.Get();
    if (!root) return;
    auto& engine = GetEngine();
    const auto& resources = ResourcesPooler::Instance();
    const auto list = entries();
    glm::vec3 sum(0.0f);
    for (const progress::GameFormationSlot* s : list) {
        const glm::vec3 p = _calcs.GetPosition(s->Column, s->Row);
        const glm::vec3 place(p.x, 0.5f, p.z);
        // Levels count from 1 and templates from 0, so level 1 takes template 0.
        auto footballerTemplate = resources.GetPlayer(s->Player->Level - 1);
        SceneObject* spawned =
            footballerTemplate ? engine.Instantiate(*footballerTemplate, place, glm::quat(1, 0, 0, 0), root)
                               : nullptr;
        auto* footballer = spawned ? spawned->GetComponent<FormationPlayerObject>() : nullptr;
        if (!footballer) {
            engine::core::log::Warning("no match footballer for level {}", s->Player->Level);
            // An object without the footballer component cannot be driven through a slot, so it is
            // removed rather than left standing under the root.
            if (spawned) engine.Destroy(spawned);
            continue;
        }
        GridFormationSlotDTO dto;
        dto.Object = footballer;
        dto.OnCollectCollectable = [this](const PowerupStats& c) { onCollectPowerUp(c); };
        dto.OnUsedPowerUp = [this](CollectablePowerUp c) { onUsedChargable(c); };
        dto.IsPlayer = _isPlayer;
        dto.Stats = *s->Player;
        _slots.emplace_back(dto);
        const std::size_t i = _slots.size() - 1;
        // The callbacks hold an index, not a pointer, because _slots may move its elements when a
        // later footballer is added.
        onInputChangeEvents.emplace_back([this, i](bool moving) { _slots[i].OnInputChange(moving); });
        onRotationchangeEvents.emplace_back([this, i](const glm::quat& q) { _slots[i].OnRotationChange(q); });

        if (auto markTemplate = resources.GetPlayerMark()) {
            SceneObject* mark =
                engine.Instantiate(*markTemplate, glm::vec3(p.x, 0.7f, p.z), glm::quat(1, 0, 0, 0), root);
            if (auto* m = mark ? mark->GetComponent<PlayerFormationMark>() : nullptr) {
                m->SetColor(marksColor);
                m->SetLevel(s->Player->Level);
            }
        }
        sum += place;
    }
    if (auto* centre = formationCentre.Get(); centre && !list.empty()) {
        centre->GetTransform().SetLocalPosition(sum / static_cast<float>(list.size()));
    }
}

MovementLimits PlayFormationController::getLimits() const {
    const float halfX = 0.5f * _fieldSize.x;
    const float halfZ = 0.5f * _fieldSize.y;
    const auto list = entries();
    // Without footballers the root may go anywhere on the pitch; it carries nothing.
    if (list.empty()) return MovementLimits{{-halfX, halfX}, {-halfZ, halfZ}};
    // The extremes start at the opposite ends of the type, so the first entry replaces all four.
    std::int32_t minCol = std::numeric_limits<std::int32_t>::max(), minRow = minCol;
    std::int32_t maxCol = std::numeric_limits<std::int32_t>::min(), maxRow = maxCol;
    for (const auto* s : list) {
        minCol = std::min(minCol, s->Column);
        maxCol = std::max(maxCol, s->Column);
        minRow = std::min(minRow, s->Row);
        maxRow = std::max(maxRow, s->Row);
    }
    const glm::vec3 low = _calcs.GetPosition(minCol, minRow);
    const glm::vec3 high = _calcs.GetPosition(maxCol, maxRow);
    MovementLimits limits;
    // Each limit is the root position at which the outermost footballer meets the edge of the
    // pitch. On a field 20 wide with outermost places at -3 and 4, the root may go from -10 + 3 =
    // -7 to 10 - 4 = 6. This needs GetPosition to grow with column and row.
    limits.HorizontalLimit = {-halfX - low.x, halfX - high.x};
    limits.VerticalLimit = {-halfZ - low.z, halfZ - high.z};
    return limits;
}

void PlayFormationController::StartPlaying() {
    _currentState = State::Playing;
    setMovementOnState(State::Playing);
}

void PlayFormationController::StopPlaying() {
    _currentState = State::Standing;
    setMovementOnState(State::Standing);
}

// TurnOn may answer through the callback given in Init, as DummyFormationMovement does, so
// switching the driver also tells the footballers whether they are moving.
void PlayFormationController::setMovementOnState(ControllerMovementState state) {
    if (!_movement || !_movementComponent) return;
    switch (state) {
        case State::Standing:
        case State::Frozen:
        case State::MovingToStartPosition:
            _movement->TurnOn(false);
            break;
        case State::Playing:
            // A side without footballers has nothing to move.
            _movement->TurnOn(!_slots.empty());
            break;
        default:
            break;
    }
}

void PlayFormationController::onInputChange(bool isStart) {
    for (auto& cb : onInputChangeEvents) {
        if (cb) cb(isStart);
    }
}

void PlayFormationController::onRotationChange(const glm::quat& rotateDirection) {
    for (auto& cb : onRotationchangeEvents) {
        if (cb) cb(rotateDirection);
    }
}

void PlayFormationController::OnGoal(bool isScore) {
    _currentState = State::MovingToStartPosition;
    // The driver is turned off before the tween starts, because both set the root's position and
    // would pull against each other.
    setMovementOnState(State::MovingToStartPosition);
    SceneObject* root = formationParent.Get();
    if (!root) return;
    auto& tweener = GetEngine().Service<engine::fx::Tweener>();
    // An earlier run home may still be under way, and two tweens must not move the same root.
    tweener.Kill(*root);
    // The tween belongs to the tweener and may finish after this controller is gone, so it holds a
    // Ref and not `this`.
    engine::core::Ref<PlayFormationController> self(this);
    tweener.MoveLocal(*root, glm::vec3(0.0f), kMoveHomeSeconds).OnComplete([self, isScore] {
        if (auto* c = self.Get()) c->onMoveHomeFinish(isScore);
    });
    onRotationChange(engine::core::LookRotation(glm::vec3(0.0f) - root->GetTransform().Position()));
    setSlotOnRunningHome(true, isScore);
}

// Ends the run and turns the side to face along the pitch. The state stays MovingToStartPosition,
// so freeze and speed are still refused until StartPlaying is called.
void PlayFormationController::onMoveHomeFinish(bool isScore) {
    setSlotOnRunningHome(false, isScore);
    SceneObject* root = formationParent.Get();
    if (!root) return;
    // The root is back at its start by now, so a point far along z gives a facing straight up or
    // down the pitch: +z for the player's side, -z for the other.
    const glm::vec3 end(0.0f, 0.0f, _isPlayer ? 100.0f : -100.0f);
    onRotationChange(engine::core::LookRotation(end - root->GetTransform().Position()));
}

void PlayFormationController::setSlotOnRunningHome(bool active, bool isWining) {
    for (auto& slot : _slots) slot.RunningHome(active, isWining);
}

// ---- power-ups

void PlayFormationController::onCollectPowerUp(const PowerupStats& collectable) {
    if (onPickedUp) onPickedUp(collectable.Type);
    foundation::GameSounds::PowerUp(collectable.Type, _isPlayer);
    // BouncyBall, FreezeOpponent and BigBall go out through _onCollectCollectable with their time,
    // while FireBall and MovementSpeed are applied to this side here. FireBall ignores EffectTime:
    // no timer ends it, and onUsedChargable takes it away.
    switch (collectable.Type) {
        case CollectablePowerUp::BouncyBall:
            if (_onCollectCollectable)
                _onCollectCollectable(GlobalPowerups::BouncyBall, collectable.EffectTime);
            break;
        case CollectablePowerUp::FireBall:
            collectChargable(CollectablePowerUp::FireBall);
            break;
        case CollectablePowerUp::MovementSpeed:
            increaseSpeed(collectable.EffectTime);
            break;
        case CollectablePowerUp::FreezeOpponent:
            if (_onCollectCollectable) {
                _onCollectCollectable(GlobalPowerups::FreezeOpponent, collectable.EffectTime);
            }
            break;
        case CollectablePowerUp::BigBall:
            if (_onCollectCollectable) _onCollectCollectable(GlobalPowerups::BigBall, collectable.EffectTime);
            break;
        default:
            break;
    }
}

void PlayFormationController::collectChargable(CollectablePowerUp fireBall) {
    for (auto& slot : _slots) slot.AddPowerUp(fireBall);
}

// collectChargable gives the power-up to every footballer, so when one of them reports using it,
// it is taken from the whole side.
void PlayFormationController::onUsedChargable(CollectablePowerUp collectable) {
    if (collectable != CollectablePowerUp::BouncyBall && collectable != CollectablePowerUp::FireBall) return;
    for (auto& slot : _slots) slot.RemovePowerUp(collectable);
}

void PlayFormationController::OnOpponentUsedPowerup(CollectablePowerUp powerUp, float time) {
    if (powerUp == CollectablePowerUp::FreezeOpponent) freeze(time);
}

void PlayFormationController::freeze(float time) {
    // A side that is standing or going home is left alone. If it were marked Frozen, unfreezee
    // would later set it to Playing and turn the driver on.
    if (_currentState == State::Standing || _currentState == State::MovingToStartPosition) return;
    _currentState = State::Frozen;
    setMovementOnState(State::Frozen);
    // A second freeze restarts the wait instead of adding to it: 5 s begun at second 0 and again
    // at second 3 ends at second 8. Without the stop, the first job would thaw the side at second
    // 5.
    stopJobIfNotNull(_unfreezeeJob);
    _unfreezeeJob = BehaviourExtensions::Delay(
        *this, [this] { unfreezee(); }, time);
    for (auto& slot : _slots) slot.FreezeePlayer(true);
    foundation::GameSounds::Play(foundation::Sound::Freeze);
}

void PlayFormationController::unfreezee() {
    // The footballers are thawed in every state, because a goal or a stop during the freeze does
    // not cancel this job. Only a side still in play gets its driver back.
    for (auto& slot : _slots) slot.FreezeePlayer(false);
    foundation::GameSounds::Play(foundation::Sound::Thaw);
    if (_currentState != State::Standing && _currentState != State::MovingToStartPosition) {
        _currentState = State::Playing;
        setMovementOnState(State::Playing);
    }
}

void PlayFormationController::increaseSpeed(float time) {
    // A frozen side gains no speed, but one already sped up passes and has its time started again.
    // The driver is on in both accepted states, so it needs no TurnOn here.
    if (_currentState != State::Playing && _currentState != State::SpeedIncreased) return;
    _currentState = State::SpeedIncreased;
    stopJobIfNotNull(_unIncreaseSpeedJob);
    for (auto& slot : _slots) slot.SetTrail(true);
    _unIncreaseSpeedJob = BehaviourExtensions::Delay(
        *this, [this] { unIncreaseSpeed(); }, time);
    // This sets a mode and is not a factor to multiply: in DummyFormationMovement a repeated
    // pick-up stays at 2 times the speed and one call with false ends it.
    if (_movement && _movementComponent) _movement->IncreaseMovementSpeed(true);
}

void PlayFormationController::unIncreaseSpeed() {
    // Trails and speed are put back whatever the state, since a goal or a stop leaves this job
    // running and the boost would otherwise carry over into the next play.
    for (auto& slot : _slots) slot.SetTrail(false);
    if (_movement && _movementComponent) _movement->IncreaseMovementSpeed(false);
    if (_currentState != State::Standing && _currentState != State::MovingToStartPosition) {
        _currentState = State::Playing;
    }
}

// The handle is passed by value, so the caller's member is not cleared; both callers then store
// their new job in it.
void PlayFormationController::stopJobIfNotNull(engine::core::RoutineHandle job) {
    if (job.IsSet()) StopRoutine(job);
}

}  // namespace game::match
