#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/foundation/SharedTypes.h"
#include "game/match/ball/IBallKicker.h"

namespace engine::physics {
class Collider;
class RigidBody;
class SphereCollider;
}  // namespace engine::physics

namespace game::foundation {
class GameStrings;
class ObjectPooler;
}  // namespace game::foundation

namespace game::match {

class BallEffects;
class ObjectCollision;

// The ball in play. It is kicked by the footballers that touch it (their charge becomes a timed
// effect first), runs the timed effects fire, bounce and big ball, reports a goal once until it is
// reset, frees itself when it rests against a footballer, and shows a puff where it hits a wall.
//
// Beyond that it guards itself: a ball that crawls slower than `crawlSpeed` for `stuckTime` seconds
// is nudged toward the centre, no kick or bounce leaves it faster than `maxKickSpeed` along the
// ground or `maxRiseSpeed` up or down, and a ball found outside the pitch (or with a broken
// position) is reported through `onLost` (put back over the centre spot when nobody listens).
class BallObject : public engine::core::Component {
public:
    // One running timed effect: the delayed call that ends it and its kind.
    struct EffectJob {
        engine::core::RoutineHandle Job;
        BallEffect Effect = BallEffect::None;
    };

    // Set on the template.
    engine::core::Ref<engine::physics::Collider> collider;  // its material is the one effects change
    engine::core::Ref<ObjectCollision> collision;
    engine::core::Ref<engine::physics::SphereCollider> clothCollider;  // what the goal nets feel
    engine::core::Ref<BallEffects> effects;
    float playerKickImpact = 10.0f;

    // Guards; the defaults fit the match pitch, the scene may set others.
    float stuckTime = 5.0f;      // crawling this long: nudged toward the centre
    float crawlSpeed = 1.5f;     // slower than a footballer walks
    float stuckNudge = 6.0f;     // impulse of that nudge
    float maxKickSpeed = 80.0f;  // ceiling on the speed along the ground after a kick or a bounce
    float maxRiseSpeed = 18.0f;  // and up or down: a ball so fast climbs about 16.5 units
    // Where the ball can be: inside the walls (x across, z along to the end walls' outer faces),
    // and behind a goal line only inside a net (mouth half width, back of the net); a little
    // beyond those it is lost.
    glm::vec2 pitchHalfSize{15.7f, 28.2f};
    glm::vec2 goalHalfSize{5.45f, 29.95f};
    float lowestHeight = -1.0f;  // its centre below this is under the ground

    engine::core::RoutineHandle checkVelocityJob;
    // Told when the ball is found outside the pitch, before anything moves it; the listener restarts
    // play (ResetBall).
    std::function<void()> onLost;

    void Init(std::function<void(bool)> onGoal);
    // Doubles the current velocity, then pushes along `direction` (not normalised), lifted a little.
    void KickBall(const glm::vec3& direction);
    void IncreaseSize(float time) { setPowerUp(BallEffect::BigBall, time); }
    void SetBouncyBall(float time) { setPowerUp(BallEffect::Bounce, time); }
    // Back over the centre spot with every effect off and a fresh velocity check.
    void ResetBall();
    // Back over the centre spot, still, and nothing else changed.
    void PutBack();
    // The one-shot knock-out permission of a fire effect: returns it and uses it up.
    bool CanKnockOut() {
        const bool value = _canKnockOutPlayer;
        _canKnockOutPlayer = false;
        return value;
    }
    engine::physics::SphereCollider* GetCollider() const;

    // Read-only views for the match and its tests.
    bool IsInitialised() const { return _isInit; }
    bool InGoal() const { return _inGoal; }
    float ForceMultiplier() const { return _forceMultiplier; }
    const std::vector<EffectJob>& ActiveEffects() const { return _activeEffects; }
    bool HasEffect(BallEffect effect) const;
    IBallKicker* LastKickedPlayer() const;

    void OnCollisionEnter(const engine::core::Collision& c) override;
    void FixedUpdate() override;

private:
    void setPooler();
    void onCollisionEnter(engine::core::SceneObject* obj);
    float checkBallVelocity();
    void startVelocityCheck();
    void setPowerUp(BallEffect effect, float time);
    static BallEffect getEffectFromPowerUp(std::optional<CollectablePowerUp> powerUp);
    void turnOffEffect(BallEffect effect);
    void restoreMaterial();
    engine::physics::PhysicsMaterial* physicMaterial() const;
    void capSpeed();
    bool isLost(const glm::vec3& position, const glm::vec3& velocity) const;
    void nudgeTowardCentre();

    engine::core::Ref<engine::physics::RigidBody> _rb;
    std::function<void(bool)> _onGoal;
    foundation::GameStrings* _strings = nullptr;
    bool _inGoal = false;
    float _startBounciness = 0.0f;
    float _startDynamicFriction = 0.0f;
    glm::vec3 _startBallSize{1.0f};
    std::vector<EffectJob> _activeEffects;
    float _forceMultiplier = 1.0f;
    double _lastKickTime = 0.0;
    engine::core::Ref<foundation::ObjectPooler> _objectPooler;
    engine::core::Ref<IBallKicker> _lastKickedPlayer;  // the footballer, seen as a kicker
    bool _isInit = false;
    float _stillTime = 0.0f;  // game seconds crawling

protected:
    bool _canKnockOutPlayer = false;
};

}  // namespace game::match
