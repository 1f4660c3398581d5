#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics {
class ClothNet;
}

namespace game::foundation {
class GameStrings;
}

namespace game::match {

// One of the two goals: tags itself for the ball's goal test and, 2 s after it is created, hands
// every ball in play to its net so the net gives when the ball hits it.
class GoalObject : public engine::core::Component {
public:
    bool isUsersGoal = false;  // true on the goal the player defends (at negative z)
    engine::core::Ref<engine::physics::ClothNet> netCloth;

    bool IsUserGoal() const { return isUsersGoal; }

    void Awake() override;

private:
    void setClothCollidersList();

    foundation::GameStrings* _strings = nullptr;
};

}  // namespace game::match
