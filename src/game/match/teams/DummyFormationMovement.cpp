/*
 * Moves a formation's root so that one footballer's place comes over the ball, or else toward a
 * random point. FixedUpdate does the moving; startFollowingBall picks the footballer and keeps its
 * offset from the root, while startMovingToPosition sets a wander target and starts the repeating
 * look for the ball. Limits and targets are stated for the root, not for a footballer, so the
 * ball's position minus the offset is where the root must go. Init has to run before TurnOn, which
 * reports through the callback stored there.
 */
#include "game/match/teams/DummyFormationMovement.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "game/foundation/SceneObjectExtensions.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/FormationPlayerObject.h"

namespace game::match {

using engine::core::LookRotation;
using engine::core::MoveTowards;

namespace {
bool outside(float v, const glm::vec2& range) { return v < range.x || v > range.y; }

// A ball this close to where a footballer's place can come is one it can touch: its body and the
// ball meet about here.
constexpr float kReach = 1.5f;
}  // namespace

void DummyFormationMovement::Init(const MovementLimits& limits, engine::core::SceneObject* playerTransform,
                                  std::function<void(bool)> onInputChange,
                                  std::function<void(const glm::quat&)> onRotationUpdate) {
    _limits = limits;
    _transformToMove = playerTransform;
    _onInputChange = std::move(onInputChange);
    _onRotationUpdate = std::move(onRotationUpdate);
    _movementSpeedMultiplier = 1.0f;
    if (!playerTransform) return;
    std::vector<FormationPlayerObject*> found;
    // The footballers are collected once, from the root's children, so they must already be
    // spawned when this runs.
    foundation::SceneObjectExtensions::TryGetComponentsInChildren(*playerTransform, found);
    for (FormationPlayerObject* f : found) _playerObjects.emplace_back(f);
}

// Both draws are made even when turning off, so they advance the shared random source either way.
// _followingBall is left as it was: a side that was on the ball resumes following it, and the new
// target matters only while wandering.
void DummyFormationMovement::TurnOn(bool active) {
    if (!_ballTransform) {
        if (auto* ball = GetEngine().FindObjectOfType<BallObject>()) _ballTransform = &ball->Object();
    }
    _isOn = active;
    auto& rnd = GetEngine().GetRandom();
    // One of -1, 0, 1, 2 across and 2 to 4 along: a little way off the start. The root stays on
    // the ground: lifting it would float the whole side above the grass.
    const int a = rnd.Range(-1, 3);
    const int b = rnd.Range(2, 5);
    _targetPosition = glm::vec3(static_cast<float>(a), 0.0f, static_cast<float>(b));
    if (_onInputChange) _onInputChange(active);
}

void DummyFormationMovement::IncreaseMovementSpeed(bool increase) {
    _movementSpeedMultiplier = increase ? 2.0f : 1.0f;
}

glm::vec3 DummyFormationMovement::randomPosition() {
    auto& rnd = GetEngine().GetRandom();
    const float x = rnd.Range(_limits.HorizontalLimit.x, _limits.HorizontalLimit.y);
    const float z = rnd.Range(_limits.VerticalLimit.x, _limits.VerticalLimit.y);
    return glm::vec3(x, 0.0f, z);
}

void DummyFormationMovement::FixedUpdate() {
    if (!_isOn) return;
    engine::core::SceneObject* root = _transformToMove.Get();
    // A side without footballers has nothing to bring to the ball.
    if (!root || _playerObjects.empty()) return;
    auto& t = root->GetTransform();
    // At the default speed a fixed step of 0.02 s allows 3.5 * 0.02 = 0.07 units, or 0.14 with the
    // doubled multiplier.
    const float maxStep = movementSpeed * _movementSpeedMultiplier * Time().fixedDeltaTime;
    if (_followingBall) {
        engine::core::SceneObject* ball = _ballTransform.Get();
        // With no ball neither search can succeed, so this call switches to wandering and starts
        // the repeating check.
        if (!ball) {
            startFollowingBall(false);
            return;
        }
        const glm::vec3 b = ball->GetTransform().Position();
        // With the ball at x = 4 and an offset of 1.5 the root heads for 2.5, which puts the
        // footballer at 4. The root keeps its own height, whatever the ball's.
        glm::vec3 target(b.x - _offset.x, t.Position().y, b.z - _offset.z);
        // The chosen footballer is kept while its target stays inside the limits, even if another
        // comes nearer; only leaving them prompts a new choice. An offset from getNearestReach
        // still gives a target outside, hence the clamp below.
        if (isOutsideLimits(target)) {
            if (const auto c = getClosestPlayerToBall()) {
                _offset = *c;
            } else if (const auto r = getNearestReach()) {
                _offset = *r;
            } else {
                startFollowingBall(false);
                return;
            }
            target = clampToLimits(glm::vec3(b.x - _offset.x, t.Position().y, b.z - _offset.z));
        }
        t.SetPosition(MoveTowards(t.Position(), target, maxStep));
        const glm::vec3 d = target - t.Position();
        // A root already on its target leaves a zero vector, which has no direction to face, so
        // the last rotation stands.
        if (glm::dot(d, d) >= 1e-10f && _onRotationUpdate) _onRotationUpdate(LookRotation(d));
        return;
    }
    if (glm::distance(t.Position(), _targetPosition) <= 0.1f) {
        startFollowingBall(false);
        return;
    }
    t.SetPosition(MoveTowards(t.Position(), _targetPosition, maxStep));
    if (_onRotationUpdate) _onRotationUpdate(LookRotation(_targetPosition - t.Position()));
}

// Looks for a footballer to send to the ball. `forced` settles what a failed search does: the
// repeating check passes true and leaves the current wander target alone, while the other callers
// pass false and get a new random one.
void DummyFormationMovement::startFollowingBall(bool forced) {
    auto c = getClosestPlayerToBall();
    // A ball just past where any place can stand (against an end wall, say) is still one to go for.
    if (!c) c = getNearestReach();
    if (c) {
        // While following, FixedUpdate itself notices when the ball gets out of range, so the
        // timed check would be idle work.
        stopCheckBallPositionJob();
        _offset = *c;
        _followingBall = true;
    } else if (!forced) {
        startMovingToPosition(randomPosition());
    }
}

void DummyFormationMovement::startMovingToPosition(const glm::vec3& position) {
    // Reaching one wander target leads straight to the next, so the old check is stopped first;
    // otherwise each leg would add another.
    stopCheckBallPositionJob();
    checkBallPositionJob = StartRepeating(1.0f, [this] { checkBallPosition(); });
    _targetPosition = position;
    _followingBall = false;
    _offset = glm::vec3(0.0f);
}

void DummyFormationMovement::checkBallPosition() { startFollowingBall(true); }

void DummyFormationMovement::stopCheckBallPositionJob() {
    if (checkBallPositionJob.IsSet()) StopRoutine(checkBallPositionJob);
}

std::optional<glm::vec3> DummyFormationMovement::getClosestPlayerToBall() const {
    engine::core::SceneObject* ball = _ballTransform.Get();
    engine::core::SceneObject* root = _transformToMove.Get();
    if (!ball || !root) return std::nullopt;
    const glm::vec3 b = ball->GetTransform().Position();
    const glm::vec3 r = root->GetTransform().Position();
    float best = std::numeric_limits<float>::infinity();
    std::optional<glm::vec3> result;
    for (const auto& ref : _playerObjects) {
        const FormationPlayerObject* f = ref.Get();
        if (!f) continue;
        const glm::vec3 o = f->ParentTransform();
        // The limits hold for the root, so the test is on where the root would stand. With a range
        // of -3 to 3, an offset of 2 and the ball at 6, the root would need 4, so this footballer
        // is passed over.
        if (outside(b.x - o.x, _limits.HorizontalLimit) || outside(b.z - o.z, _limits.VerticalLimit))
            continue;
        const float d = glm::distance(r + o, b);
        if (d < best) {
            best = d;
            result = o;
        }
    }
    return result;
}

std::optional<glm::vec3> DummyFormationMovement::getNearestReach() const {
    engine::core::SceneObject* ball = _ballTransform.Get();
    if (!ball) return std::nullopt;
    const glm::vec3 b = ball->GetTransform().Position();
    // Starting at the reach makes it the cutoff as well as the first best. With a range of -3 to
    // 3, an offset of 2 and the ball at 6, the root is clamped to 3, the footballer comes to 5 and
    // the gap of 1 is accepted.
    float best = kReach;
    std::optional<glm::vec3> result;
    for (const auto& ref : _playerObjects) {
        const FormationPlayerObject* f = ref.Get();
        if (!f) continue;
        const glm::vec3 o = f->ParentTransform();
        const glm::vec3 root = clampToLimits(glm::vec3(b.x - o.x, 0.0f, b.z - o.z));
        const float d = glm::length(glm::vec2(root.x + o.x - b.x, root.z + o.z - b.z));
        if (d <= best) {
            best = d;
            result = o;
        }
    }
    return result;
}

glm::vec3 DummyFormationMovement::clampToLimits(const glm::vec3& p) const {
    return glm::vec3(glm::clamp(p.x, _limits.HorizontalLimit.x, _limits.HorizontalLimit.y), p.y,
                     glm::clamp(p.z, _limits.VerticalLimit.x, _limits.VerticalLimit.y));
}

bool DummyFormationMovement::isOutsideLimits(const glm::vec3& p) const {
    return outside(p.x, _limits.HorizontalLimit) || outside(p.z, _limits.VerticalLimit);
}

}  // namespace game::match
