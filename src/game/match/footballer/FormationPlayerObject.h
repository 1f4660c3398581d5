#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/formation/PlayerAnimator.h"
#include "game/foundation/SharedTypes.h"
#include "game/match/ball/IBallKicker.h"
#include "game/match/footballer/ObjectCollision.h"
#include "game/match/footballer/ObjectRagdoll.h"
#include "game/progress/PlayerStats.h"

namespace game::match {

class BallObject;

// A footballer in a match. It stands as a child of its formation's root, which the movement
// driver moves; itself it faces the way its formation sends it, runs with the input, knocks out
// and is knocked out by level, collects power-ups, gets up 3 s after a knock-out and runs back to
// its place, and shows the power-up looks of its formation (ice cube, trail, fire).
class FormationPlayerObject : public engine::core::Component, public IBallKicker {
public:
    enum class PlayerState : std::int32_t {
        Playing = 0,
        Frozen = 1,
        KnockedOut = 2,
        OutOfFormation = 3,
        RunningToStartPosition = 4,
    };

    // Set on the template.
    engine::core::Ref<formation::PlayerAnimator> animator;
    engine::core::Ref<ObjectCollision> collision;
    engine::core::Ref<engine::core::SceneObject> iceCube;
    engine::core::Ref<engine::core::SceneObject> runTrail;
    engine::render::MaterialPtr fireChargedMaterial;
    engine::core::Ref<ObjectRagdoll> ragdoll;
    // The body's renderers; the fire look replaces their materials.
    std::vector<engine::core::Ref<engine::render::MeshRenderer>> meshRenderers;

    // Run-back speed in world units per second.
    static constexpr float kRunBackSpeed = 10.0f;
    // How long a knocked-out footballer lies before it gets up.
    static constexpr float kKnockOutSeconds = 3.0f;
    // How long the ball cannot knock out a footballer whose side has just used its fire charge.
    static constexpr float kKnockProtectionSeconds = 0.5f;

    void Init(std::function<void(const PowerupStats&)> onCollectCollectable,
              std::function<void(CollectablePowerUp)> onUsedPowerUp, bool isPlayer,
              const progress::PlayerStats& stats);

    void OnTouchInputChange(bool isMoving);
    void OnRotationChange(const glm::quat& rotation);
    void RunningHome(bool active, bool isWining);
    void Freeze(bool isActive);
    void AddChargablePowerUp(CollectablePowerUp collectable);
    void RemoveChargablePowerUp(CollectablePowerUp collectable);
    void SetTrail(bool isActive);
    // Takes the charge and reports its use to the formation; none when there was no charge.
    std::optional<CollectablePowerUp> UseChargablePowerup() override;
    glm::vec3 GetShootDirection() override;

    // The home offset inside the formation (its local position at Init), not the parent's placement.
    glm::vec3 ParentTransform() const { return _position; }
    bool IsPlayer() const { return _isPlayer; }
    std::int32_t Level() const { return _stats.Level; }

    PlayerState State() const { return _currentState; }
    bool IsMovingBackToFormation() const { return _movingBackToFormation; }
    bool CanBeKnocked() const { return _canBeKnocked; }
    bool IsInputDown() const { return isInputDown; }
    std::optional<CollectablePowerUp> ChargablePowerUp() const { return _chargablePowerUp; }

    void FixedUpdate() override;

private:
    void onCollisionEnter(engine::core::SceneObject* collidedObject);
    void knockOutPlayer();
    void delayGetBack();
    void turnOnRagdoll(bool active);
    void setRunningAnim(bool isActive);
    void setMaterial(const engine::render::MaterialPtr& material);
    void setDefaultMaterials();
    void enableForKnockOut();

    engine::core::Ref<engine::core::SceneObject> _parent;
    glm::vec3 _position{0.0f};
    std::function<void(const PowerupStats&)> _onCollectCollectable;
    std::function<void(CollectablePowerUp)> _onUsePowerUp;
    std::optional<CollectablePowerUp> _chargablePowerUp;

public:
    // The normal look: the first renderer's material at Init (each renderer keeps its own below).
    engine::render::MaterialPtr defaultMaterial;

private:
    std::vector<engine::render::MaterialPtr> _defaultMaterials;  // per renderer, same order
    engine::core::Ref<BallObject> _ball;
    PlayerState _currentState = PlayerState::Playing;
    bool _movingBackToFormation = false;
    bool _isPlayer = false;
    progress::PlayerStats _stats;
    bool _canBeKnocked = true;
    bool isInputDown = false;
};

}  // namespace game::match
