/*
 * Turns contacts into kicks, wall puffs or a goal report, and in every physics step watches for a
 * lost, too fast or stuck ball. Contacts arrive by two routes: the relay that Init sets up feeds
 * onCollisionEnter, which handles goals, and the engine calls OnCollisionEnter, which handles
 * walls and footballers. A goal sets _inGoal, which stops contact kicks and the stuck count until
 * ResetBall clears it. Init has to run before anything else, because it records the starting size
 * and material that the effects are undone to.
 */
#include "game/match/ball/BallObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GameLayers.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/GameStrings.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/match/ball/BallEffects.h"
#include "game/match/ball/EffectObject.h"
#include "game/match/ball/GoalObject.h"
#include "game/match/flow/MatchDiagnostics.h"
#include "game/match/flow/MatchEvents.h"
#include "game/match/footballer/ObjectCollision.h"

namespace game::match {

using engine::core::SceneObject;
using foundation::BehaviourExtensions;
using foundation::GameLayers;
using foundation::GameStrings;

namespace {
constexpr const char* kTouchEffectTag = "BallTouchEffect";
constexpr const char* kWallsTag = "wallsLimit";
constexpr const char* kPlayerTag = "PlayerCollider";
constexpr float kKickGap = 0.1f;           // real seconds between two accepted footballer contacts
constexpr float kChargeEffectTime = 2.0f;  // a charged kick's effect
constexpr float kVelocityCheckPeriod = 2.0f;
constexpr float kRestingSpeed = 0.3f;  // per axis: slower than this counts as at rest
const glm::vec3 kCentreSpot{0.0f, 10.0f, 0.0f};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool atRest(const glm::vec3& v) {
    return std::abs(v.x) <= kRestingSpeed && std::abs(v.y) <= kRestingSpeed && std::abs(v.z) <= kRestingSpeed;
}
}  // namespace

void BallObject::Init(std::function<void(bool)> onGoal) {
    setPooler();
    _rb = Object().GetComponent<engine::physics::RigidBody>();
    if (ObjectCollision* relay = collision.Get()) {
        relay->Init({"PlayerCollider", "GoalCollider"},
                    std::function<void(SceneObject*)>([this](SceneObject* obj) { onCollisionEnter(obj); }));
    }
    _strings = &GameStrings::Instance();
    _lastKickTime = Time().realtimeSinceStartup;
    _onGoal = std::move(onGoal);
    if (engine::physics::PhysicsMaterial* m = physicMaterial()) {
        _startBounciness = m->bounciness;
        _startDynamicFriction = m->dynamicFriction;
    }
    _startBallSize = GetTransform().LocalScale();
    _isInit = true;
    startVelocityCheck();
}

void BallObject::setPooler() {
    foundation::ObjectPooler* pooler = foundation::ObjectPooler::SceneInstance();
    _objectPooler = pooler;
    if (!pooler) return;
    pooler->AddNewPool(foundation::Pool{
        kTouchEffectTag, foundation::ResourcesPooler::Instance().GetEffect(kTouchEffectTag), 1});
}

engine::physics::PhysicsMaterial* BallObject::physicMaterial() const {
    // The pointer refers to the collider's live material, so what setPowerUp writes through it
    // stays until restoreMaterial undoes it; without a collider both skip the material.
    engine::physics::Collider* c = collider.Get();
    return c ? &c->Material() : nullptr;
}

engine::physics::SphereCollider* BallObject::GetCollider() const { return clothCollider.Get(); }

IBallKicker* BallObject::LastKickedPlayer() const { return _lastKickedPlayer.Get(); }

bool BallObject::HasEffect(BallEffect effect) const {
    return std::any_of(_activeEffects.begin(), _activeEffects.end(),
                       [effect](const EffectJob& j) { return j.Effect == effect; });
}

void BallObject::onCollisionEnter(SceneObject* obj) {
    if (_inGoal || !obj || !_strings) return;
    if (!obj->CompareTag(_strings->GetTag(GameStrings::TagValue::Goal))) return;
    // Set before the callback, so a further goal contact, even one raised while _onGoal runs, is
    // dropped at the top.
    _inGoal = true;
    GoalObject* goal = obj->GetComponentInParent<GoalObject>();
    // The flag passed on is true when the ball went into the goal the user does not defend, that
    // is, when the goal counts for the user.
    if (goal && _onGoal) _onGoal(!goal->IsUserGoal());
}

void BallObject::OnCollisionEnter(const engine::core::Collision& c) {
    if (!_isInit || !c.other) return;
    if (c.other->CompareTag(kWallsTag)) {
        foundation::ObjectPooler* pooler = _objectPooler.Get();
        if (!pooler) return;
        const glm::vec3 point = c.contacts.empty() ? GetTransform().Position() : c.contacts.front().point;
        auto* effect =
            pooler->SpawnFromPool<EffectObject>(kTouchEffectTag, point, glm::quat(1, 0, 0, 0), nullptr, true);
        if (effect) effect->Play(point);
        if (auto* rb = _rb.Get()) foundation::GameSounds::BallOffWall(glm::length(rb->Velocity()) / 30.0f);
        return;
    }
    if (!c.other->CompareTag(kPlayerTag) || _inGoal) return;
    const double now = Time().realtimeSinceStartup;
    // The gap is tested before the charge is asked for, so a contact that comes too soon does not
    // use the charge up. Touches at 0 s, 0.05 s and 0.12 s give kicks at 0 s and 0.12 s, as a
    // refused touch does not restart the gap.
    if (now - _lastKickTime <= kKickGap) return;
    IBallKicker* kicker = c.other->GetComponentInParent<IBallKicker>();
    if (!kicker) return;
    _lastKickTime = now;
    _lastKickedPlayer = kicker;
    const std::optional<CollectablePowerUp> charge = kicker->UseChargablePowerup();
    // The effect goes on before the kick because fire raises _forceMultiplier to 4 and KickBall
    // spends it on the very next kick; the other way round this kick would stay ordinary.
    setPowerUp(getEffectFromPowerUp(charge), kChargeEffectTime);
    KickBall(kicker->GetShootDirection());
    MatchEvents::Instance().Emit(MatchEvent::Kick);
    if (auto* rb = _rb.Get()) foundation::GameSounds::Kick(glm::length(rb->Velocity()) / 40.0f);
}

BallEffect BallObject::getEffectFromPowerUp(std::optional<CollectablePowerUp> powerUp) {
    if (!powerUp) return BallEffect::None;
    switch (*powerUp) {
        case CollectablePowerUp::BouncyBall:
            return BallEffect::Bounce;
        case CollectablePowerUp::FireBall:
            return BallEffect::Fire;
        default:
            return BallEffect::None;
    }
}

void BallObject::KickBall(const glm::vec3& direction) {
    engine::physics::RigidBody* rb = _rb.Get();
    if (!rb) return;
    rb->SetVelocity(rb->Velocity() * 2.0f);
    // With the default impact of 10 and direction (0, 0, 1) the impulse is (0, 1, 10), or (0, 4,
    // 40) when fire has just been lit. A direction twice as long pushes twice as hard, which
    // checkBallVelocity relies on, while the added lift of 0.1 stays the same.
    rb->AddImpulse(glm::vec3(direction.x, direction.y + 0.1f, direction.z) * playerKickImpact *
                   _forceMultiplier);
    // The factor serves one kick only, so later kicks during the same fire effect have normal
    // force.
    _forceMultiplier = 1.0f;
    capSpeed();
    _stillTime = 0.0f;
}

// Doubling on every kick lets a ball trapped between footballers speed up without end, and a
// kinematic footballer can throw it on harder still; too fast it clears any wall and soon overflows.
void BallObject::capSpeed() {
    engine::physics::RigidBody* rb = _rb.Get();
    if (!rb) return;
    glm::vec3 v = rb->Velocity();
    // NaN fails the comparisons below and would stay in the body, and an infinite ground speed
    // would turn into NaN when scaled, so both become a standstill.
    if (!finite(v)) {
        rb->SetVelocity(glm::vec3(0.0f));
        return;
    }
    bool capped = false;
    const float ground = std::sqrt(v.x * v.x + v.z * v.z);
    // Both ground axes shrink by one factor so the heading is kept: with the default limits (60,
    // 20, 80) has a ground speed of 100 and becomes (48, 18, 64). A limit of zero or less switches
    // that cap off.
    if (maxKickSpeed > 0.0f && ground > maxKickSpeed) {
        v.x *= maxKickSpeed / ground;
        v.z *= maxKickSpeed / ground;
        capped = true;
    }
    if (maxRiseSpeed > 0.0f && std::abs(v.y) > maxRiseSpeed) {
        v.y = std::copysign(maxRiseSpeed, v.y);
        capped = true;
    }
    if (capped) rb->SetVelocity(v);
}

void BallObject::startVelocityCheck() {
    checkVelocityJob = StartRoutine(kVelocityCheckPeriod, [this] { return checkBallVelocity(); });
}

float BallObject::checkBallVelocity() {
    engine::physics::RigidBody* rb = _rb.Get();
    ObjectCollision* relay = collision.Get();
    // The freeing kick goes by the last footballer who kicked, who need not be the one touching
    // now. Because the velocity is near zero, doubling it adds little and the doubled direction
    // does the work.
    if (rb && relay && relay->IsInCollisionWith(GameLayers::PlayerCollider) && atRest(rb->Velocity())) {
        if (IBallKicker* last = _lastKickedPlayer.Get()) KickBall(2.0f * last->GetShootDirection());
    }
    return kVelocityCheckPeriod;
}

// A ball resting where no footballer reaches it (a corner, against a wall) would end the play.
void BallObject::nudgeTowardCentre() {
    engine::physics::RigidBody* rb = _rb.Get();
    if (!rb) return;
    const glm::vec3 p = GetTransform().Position();
    glm::vec3 toCentre(-p.x, 0.0f, -p.z);
    const float distance = glm::length(toCentre);
    // Dividing by a distance near zero would give a wild or NaN direction. The count restarts even
    // so, otherwise this method would be called again on every step.
    if (distance < 0.5f) {
        _stillTime = 0.0f;
        return;
    }
    toCentre /= distance;
    const int nudges = ++MatchDiagnostics::Instance().stuckNudges;
    engine::core::log::Warning("ball stuck at ({}, {}); nudged toward the centre (stuck balls: {})", p.x, p.z,
                               nudges);
    // Multiplying by the mass makes the change of speed the same for a light or a heavy ball: from
    // (3, y, 4) the direction is (-0.6, 0, -0.8) and the defaults add a velocity of (-3.6, 1.5,
    // -4.8).
    rb->AddImpulse((toCentre + glm::vec3(0.0f, 0.25f, 0.0f)) * stuckNudge * rb->Mass());
    _stillTime = 0.0f;
}

void BallObject::FixedUpdate() {
    if (!_isInit) return;
    engine::physics::RigidBody* rb = _rb.Get();
    if (!rb) return;
    const glm::vec3 p = GetTransform().Position();
    const glm::vec3 v = rb->Velocity();
    if (isLost(p, v)) {
        const int lost = ++MatchDiagnostics::Instance().ballsLost;
        engine::core::log::Warning(
            "ball lost at ({}, {}, {}); play restarts from the centre spot (lost balls: {})", p.x, p.y, p.z,
            lost);
        MatchEvents::Instance().Emit(MatchEvent::BallOut);
        if (onLost) {
            onLost();
        } else {
            PutBack();
        }
        // The listener or PutBack may have moved the ball, so p and v are out of date and the rest
        // of the step is skipped.
        return;
    }
    capSpeed();
    // By speed, not per axis: a ball rolling slowly along a wall is as dead as one lying still.
    if (!_inGoal && glm::length(v) < crawlSpeed) {
        _stillTime += Time().fixedDeltaTime;
        if (_stillTime > stuckTime) nudgeTowardCentre();
    } else {
        _stillTime = 0.0f;
    }
    // The crowd stirs over the last third of either half.
    foundation::GameSounds::CrowdNearGoal((std::abs(p.z) / pitchHalfSize.y - 0.6f) / 0.4f);
}

bool BallObject::isLost(const glm::vec3& position, const glm::vec3& velocity) const {
    // This has to come first: comparisons with NaN are false, so a NaN position would pass the
    // range tests below as being in play.
    if (!finite(position) || !finite(velocity)) return true;
    if (position.y < lowestHeight) return true;
    const float x = std::abs(position.x), z = std::abs(position.z);
    if (x > pitchHalfSize.x || z > pitchHalfSize.y) return true;
    // Behind the goal line only the inside of a net is in play.
    return x <= goalHalfSize.x && z > goalHalfSize.y;
}

void BallObject::PutBack() {
    engine::physics::RigidBody* rb = _rb.Get();
    if (rb) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    GetTransform().SetPosition(kCentreSpot);
    _stillTime = 0.0f;
}

void BallObject::setPowerUp(BallEffect effect, float time) {
    if (effect == BallEffect::None) return;
    auto running = std::find_if(_activeEffects.begin(), _activeEffects.end(),
                                [effect](const EffectJob& j) { return j.Effect == effect; });
    // A repeat replaces the remaining time rather than adding to it: a 2 s effect renewed after
    // 1.5 s ends at 3.5 s, and a shorter new time can bring the end forward.
    if (running != _activeEffects.end()) {
        // Already on: only the timer starts again; fire does not re-arm its factor or knock-out.
        StopRoutine(running->Job);
        _activeEffects.erase(running);
    } else {
        switch (effect) {
            case BallEffect::BigBall:
                GetTransform().SetLocalScale(2.0f * _startBallSize);
                break;
            case BallEffect::Bounce:
                if (engine::physics::PhysicsMaterial* m = physicMaterial()) {
                    m->bounciness = 1.0f;
                    m->dynamicFriction = 0.0f;
                    m->staticFriction = 0.0f;
                }
                if (BallEffects* fx = effects.Get()) fx->SetEffect(BallEffect::Bounce, true);
                break;
            case BallEffect::Fire:
                _forceMultiplier = 4.0f;
                foundation::GameSounds::Play(foundation::Sound::FireWhoosh);
                if (BallEffects* fx = effects.Get()) fx->SetEffect(BallEffect::Fire, true);
                _canKnockOutPlayer = true;
                break;
            case BallEffect::None:
                break;
        }
    }
    // The handle is kept so that a renewal can stop this call; left running, it would end the
    // renewed effect too early.
    const engine::core::RoutineHandle job = BehaviourExtensions::Delay(
        *this, [this, effect] { turnOffEffect(effect); }, time);
    _activeEffects.push_back(EffectJob{job, effect});
}

void BallObject::turnOffEffect(BallEffect effect) {
    for (const EffectJob& j : _activeEffects) {
        if (j.Effect == effect) StopRoutine(j.Job);
    }
    // With its entry gone, the next setPowerUp for this effect switches it on in full; a leftover
    // entry would make it restart the timer and nothing more.
    std::erase_if(_activeEffects, [effect](const EffectJob& j) { return j.Effect == effect; });
    switch (effect) {
        case BallEffect::Fire:
            _forceMultiplier = 1.0f;
            if (BallEffects* fx = effects.Get()) fx->SetEffect(BallEffect::Fire, false);
            // A knock-out permission that CanKnockOut has not used up ends with the fire.
            _canKnockOutPlayer = false;
            break;
        case BallEffect::Bounce:
            restoreMaterial();
            if (BallEffects* fx = effects.Get()) fx->SetEffect(BallEffect::Bounce, false);
            break;
        case BallEffect::BigBall:
            GetTransform().SetLocalScale(_startBallSize);
            break;
        case BallEffect::None:
            break;
    }
}

// The starting static friction is not kept: it comes back as the starting dynamic friction.
void BallObject::restoreMaterial() {
    if (engine::physics::PhysicsMaterial* m = physicMaterial()) {
        m->bounciness = _startBounciness;
        m->dynamicFriction = _startDynamicFriction;
        m->staticFriction = _startDynamicFriction;
    }
}

void BallObject::ResetBall() {
    if (engine::physics::RigidBody* rb = _rb.Get()) rb->SetVelocity(glm::vec3(0.0f));
    // Hiding ends every routine and delayed call of the ball, the velocity check included.
    Object().SetActive(false);
    GetTransform().SetPosition(kCentreSpot);
    restoreMaterial();
    // The big ball has no branch in the loop below because this line already undoes it.
    GetTransform().SetLocalScale(_startBallSize);
    for (const EffectJob& j : _activeEffects) {
        StopRoutine(j.Job);
        if (j.Effect == BallEffect::Fire || j.Effect == BallEffect::Bounce) {
            _canKnockOutPlayer = false;
            if (BallEffects* fx = effects.Get()) fx->SetEffect(j.Effect, false);
        }
    }
    _activeEffects.clear();
    Object().SetActive(true);
    // This must follow the hide, which would otherwise end the new check as well.
    startVelocityCheck();
    _inGoal = false;
    _stillTime = 0.0f;
}

}  // namespace game::match
