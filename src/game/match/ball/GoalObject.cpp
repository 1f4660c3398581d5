/*
 * Marks its object as a goal and later links the balls to the net's cloth. The tag comes from the
 * same GameStrings entry that BallObject compares on contact, so both must keep using it or goals
 * go unreported.
 */
#include "game/match/ball/GoalObject.h"

#include "engine/core/Engine.h"
#include "engine/physics/ClothNet.h"
#include "engine/physics/Layers.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GameStrings.h"
#include "game/match/ball/BallObject.h"

namespace game::match {

using foundation::GameStrings;

namespace {
constexpr float kNetRegistrationDelay = 2.0f;
}

void GoalObject::Awake() {
    _strings = &GameStrings::Instance();
    Object().SetTag(_strings->GetTag(GameStrings::TagValue::Goal));
    Object().SetLayer(
        engine::physics::Layers::NameToLayer(_strings->GetLayer(GameStrings::LayerValue::Goal)));
    foundation::BehaviourExtensions::Delay(
        *this, [this] { setClothCollidersList(); }, kNetRegistrationDelay);
}

// Only balls present by now move the net; the match's ball is made at kick-off, well before.
void GoalObject::setClothCollidersList() {
    engine::physics::ClothNet* net = netCloth.Get();
    // A goal without a net still counts goals, since the tag is set in Awake regardless.
    if (!net) return;
    for (BallObject* ball : GetEngine().FindObjectsOfType<BallObject>()) net->AddSphere(ball->GetCollider());
}

}  // namespace game::match
