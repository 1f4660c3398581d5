/*
 * Runs one footballer as a small state machine: playing, frozen, knocked out, out of formation or
 * running to the start position. Contacts count only while playing. A knock-out detaches the
 * footballer from its formation and turns the ragdoll on; a delayed call stands it up again, and
 * FixedUpdate runs it back to its remembered place. _movingBackToFormation is kept apart from the
 * state because RunningHome can change the state during that run. Input and a single stored
 * power-up charge sit beside the states.
 */
#include "game/match/footballer/FormationPlayerObject.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "game/formation/TeamKit.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GameSounds.h"
#include "game/match/ball/BallObject.h"
#include "game/match/powerups/CollectablePowerUpObject.h"

namespace game::match {

using engine::core::SceneObject;
using foundation::BehaviourExtensions;

namespace {
constexpr int kPlayerSideGroup = 1;
constexpr int kOpponentSideGroup = 2;
}  // namespace

// Must run once the footballer hangs under its formation at its proper place, since parent and
// local position are remembered here as the spot to return to after a knock-out.
void FormationPlayerObject::Init(std::function<void(const PowerupStats&)> onCollectCollectable,
                                 std::function<void(CollectablePowerUp)> onUsedPowerUp, bool isPlayer,
                                 const progress::PlayerStats& stats) {
    if (auto* r = ragdoll.Get()) r->Activate(false);
    _isPlayer = isPlayer;
    if (auto* kit = Object().GetComponent<formation::TeamKit>()) kit->Wear(isPlayer);
    // Recorded after the kit is put on, so that the fire look later gives way to the materials as
    // they are now.
    setDefaultMaterials();
    _onCollectCollectable = std::move(onCollectCollectable);
    _onUsePowerUp = std::move(onUsedPowerUp);
    _parent = Object().Parent();
    _position = GetTransform().LocalPosition();
    _stats = stats;
    if (auto* a = animator.Get()) a->Init();
    if (auto* c = collision.Get()) {
        // Teammates touching is no event of any rule (knock-outs are between sides): a full board
        // stands close enough for its neighbours to touch all match.
        if (auto* body = c->Object().GetComponent<engine::physics::RigidBody>())
            body->SetPairGroup(isPlayer ? kPlayerSideGroup : kOpponentSideGroup);
        c->Init({"PlayerCollider", "CollectablePowerUp", "Ball"},
                std::function<void(SceneObject*)>([this](SceneObject* o) { onCollisionEnter(o); }));
    }
    _currentState = PlayerState::Playing;
}

// Keeps one entry per renderer, null for a missing one, so that index i in setMaterial refers to
// the same renderer. meshRenderers must not grow afterwards, or at(i) there would throw.
void FormationPlayerObject::setDefaultMaterials() {
    _defaultMaterials.clear();
    for (const auto& ref : meshRenderers) {
        auto* r = ref.Get();
        _defaultMaterials.push_back(r ? r->material : nullptr);
    }
    defaultMaterial = _defaultMaterials.empty() ? nullptr : _defaultMaterials.front();
}

void FormationPlayerObject::onCollisionEnter(SceneObject* collidedObject) {
    // A footballer that is frozen, knocked out or running back can neither be knocked out nor
    // collect anything.
    if (_currentState != PlayerState::Playing || !collidedObject) return;
    if (collidedObject->CompareTag("PlayerCollider")) {
        auto* other = collidedObject->GetComponentInParent<FormationPlayerObject>();
        if (!other || other->IsPlayer() == _isPlayer) return;
        // Each side judges only itself. When level 3 meets level 2, the level 3 footballer returns
        // here and the level 2 one goes down in its own call.
        if (other->Level() < Level()) return;
        // Equal levels knock each other out, each through its own relay.
        knockOutPlayer();
    } else if (collidedObject->CompareTag("CollectablePowerUp")) {
        auto* powerUp = collidedObject->GetComponent<CollectablePowerUpObject>();
        if (!powerUp) return;
        if (_onCollectCollectable) _onCollectCollectable(powerUp->getData());
        powerUp->OnCollect();
    } else if (collidedObject->CompareTag("Ball")) {
        // This protection covers the ball only; an opposing footballer can still knock this one
        // out.
        if (!_canBeKnocked) return;
        if (!_ball) _ball = collidedObject->GetComponent<BallObject>();
        if (auto* ball = _ball.Get(); ball && ball->CanKnockOut()) knockOutPlayer();
    }
}

void FormationPlayerObject::knockOutPlayer() {
    // Set first, so that further contacts are ignored and one knock-out does not schedule several
    // get-backs.
    _currentState = PlayerState::KnockedOut;
    foundation::GameSounds::KnockOut(_isPlayer);
    turnOnRagdoll(true);
    // Once detached, it no longer moves along with the formation and stays where it fell.
    Object().SetParent(nullptr, true);
    // The handle is not kept: the get-back always comes 3 s after the knock-out.
    BehaviourExtensions::Delay(
        *this, [this] { delayGetBack(); }, kKnockOutSeconds);
}

void FormationPlayerObject::delayGetBack() {
    foundation::GameSounds::Play(foundation::Sound::GetUp, 0.7f);
    turnOnRagdoll(false);
    _currentState = PlayerState::OutOfFormation;
    _movingBackToFormation = true;
    setRunningAnim(true);
}

void FormationPlayerObject::turnOnRagdoll(bool active) {
    if (auto* a = animator.Get()) a->TurnOff(!active);
    // A footballer on the ground has no contacts.
    if (auto* c = collision.Get()) c->Object().SetActive(!active);
    if (auto* r = ragdoll.Get()) r->Activate(active);
}

// Brings a detached footballer home in steps of kRunBackSpeed times the fixed time step. The
// target is worked out anew each step because the formation may move meanwhile.
void FormationPlayerObject::FixedUpdate() {
    if (!_movingBackToFormation) return;
    SceneObject* parent = _parent.Get();
    if (!parent) return;
    auto& t = GetTransform();
    // The parent's rotation and scale are not applied: the root is never turned or scaled.
    const glm::vec3 target = parent->GetTransform().Position() + _position;
    const glm::vec3 from = t.Position();
    const glm::vec3 to = engine::core::MoveTowards(from, target, kRunBackSpeed * Time().fixedDeltaTime);
    t.SetPosition(to);
    // Faces where it runs, upright even when its place is a little higher or lower.
    glm::vec3 look = target - from;
    look.y = 0.0f;
    // Skips the turn when the horizontal way left is under 0.00001 units, as such a short vector
    // gives no usable direction.
    if (glm::dot(look, look) >= 1e-10f) t.SetRotation(engine::core::LookRotation(look));
    if (glm::distance(to, target) >= 0.001f) return;
    _movingBackToFormation = false;
    Object().SetParent(parent, true);
    // Sets the exact place, so the remainder of under 0.001 left by the arrival test does not add
    // up over many knock-outs.
    t.SetLocalPosition(_position);
    // A goal came during the run back: state and running animation stay as they are until
    // RunningHome(false) settles them.
    if (_currentState == PlayerState::RunningToStartPosition) return;
    if (_currentState == PlayerState::OutOfFormation) _currentState = PlayerState::Playing;
    setRunningAnim(isInputDown);
}

// A repeated freeze is ignored, and so are both calls while the footballer is down, running back
// or heading for the start position. Thawing picks the running animation from the last input.
void FormationPlayerObject::Freeze(bool isActive) {
    if ((_currentState == PlayerState::Frozen && isActive) || _currentState == PlayerState::KnockedOut ||
        _currentState == PlayerState::OutOfFormation ||
        _currentState == PlayerState::RunningToStartPosition) {
        return;
    }
    if (auto* ice = iceCube.Get()) ice->SetActive(isActive);
    if (isActive) {
        _currentState = PlayerState::Frozen;
    } else {
        _currentState = PlayerState::Playing;
        setRunningAnim(isInputDown);
    }
}

void FormationPlayerObject::OnTouchInputChange(bool isMoving) {
    // Remembered in every state, so that a footballer who thaws or rejoins the formation matches
    // the current input at once.
    isInputDown = isMoving;
    if (_currentState == PlayerState::Playing) setRunningAnim(isMoving);
}

void FormationPlayerObject::OnRotationChange(const glm::quat& rotation) {
    if (_currentState == PlayerState::Playing || _currentState == PlayerState::RunningToStartPosition) {
        GetTransform().SetRotation(rotation);
    }
}

// isWining is seen from the player's side, so the computer's footballers cheer when it is false.
// The call that ends the run needs the same isWining as the one that began it, or it would stop
// the other mood.
void FormationPlayerObject::RunningHome(bool active, bool isWining) {
    const bool happy = _isPlayer ? isWining : !isWining;
    const formation::PlayerAnim mood = happy ? formation::PlayerAnim::Happy : formation::PlayerAnim::Sad;
    formation::PlayerAnimator* a = animator.Get();
    if (active) {
        if (_currentState == PlayerState::KnockedOut) {
            // Gets up where it lies; it stays detached until its get-back runs.
            turnOnRagdoll(false);
        } else if (_currentState == PlayerState::Frozen) {
            // Has to come before the new state is set, because Freeze returns early in
            // RunningToStartPosition and the ice would stay.
            Freeze(false);
        }
        _currentState = PlayerState::RunningToStartPosition;
        setRunningAnim(true);
        if (a) a->StartAnim(mood, true);
        return;
    }
    if (a) a->StartAnim(mood, false);
    if (_movingBackToFormation) {
        // Still on its way back after a knock-out: in this state it ignores contacts, and
        // FixedUpdate returns it to Playing on arrival.
        _currentState = PlayerState::OutOfFormation;
        setRunningAnim(true);
    } else {
        _currentState = PlayerState::Playing;
        setRunningAnim(false);
    }
}

void FormationPlayerObject::AddChargablePowerUp(CollectablePowerUp collectable) {
    if (collectable == CollectablePowerUp::FireBall) setMaterial(fireChargedMaterial);
    _chargablePowerUp = collectable;
}

// Clears the stored charge whichever kind is passed in. For the fire ball it also restores the
// normal materials and protects the footballer from ball knock-outs for kKnockProtectionSeconds.
void FormationPlayerObject::RemoveChargablePowerUp(CollectablePowerUp collectable) {
    if (collectable == CollectablePowerUp::FireBall) {
        setMaterial(nullptr);
        _canBeKnocked = false;
        BehaviourExtensions::Delay(
            *this, [this] { enableForKnockOut(); }, kKnockProtectionSeconds);
    }
    _chargablePowerUp.reset();
}

void FormationPlayerObject::enableForKnockOut() { _canBeKnocked = true; }

std::optional<CollectablePowerUp> FormationPlayerObject::UseChargablePowerup() {
    const std::optional<CollectablePowerUp> charge = _chargablePowerUp;
    // Emptied before the callback runs, so a callback that asks again finds no charge and one
    // charge is not spent twice.
    _chargablePowerUp.reset();
    if (charge && _onUsePowerUp) _onUsePowerUp(*charge);
    return charge;
}

glm::vec3 FormationPlayerObject::GetShootDirection() {
    if (_isPlayer) return GetTransform().Forward();
    // The computer always shoots flat at the middle of the player's end.
    const BallObject* ball = _ball.Get();
    // With no ball known b is 0 and the shot goes straight along negative z. A ball at x = 5 gives
    // (-5, 0, -29), about (-0.17, 0, -0.99) once normalised. The fixed z keeps the length above
    // zero.
    const float b = ball ? ball->Object().GetTransform().Position().x : 0.0f;
    return glm::normalize(glm::vec3(-b, 0.0f, -29.0f));
}

void FormationPlayerObject::setMaterial(const engine::render::MaterialPtr& material) {
    // Null puts every renderer back to its own normal material.
    for (std::size_t i = 0; i < meshRenderers.size(); ++i) {
        auto* r = meshRenderers[i].Get();
        if (!r) continue;
        r->material = material ? material : _defaultMaterials.at(i);
    }
}

void FormationPlayerObject::SetTrail(bool isActive) {
    if (auto* trail = runTrail.Get()) trail->SetActive(isActive);
}

void FormationPlayerObject::setRunningAnim(bool isActive) {
    if (auto* a = animator.Get()) a->StartAnim(formation::PlayerAnim::Running, isActive);
}

}  // namespace game::match
