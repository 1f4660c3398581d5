#pragma once

#include "engine/core/Component.h"

namespace game::menu {

// Root of the menu scene: makes sure the run-long objects exist and applies the first-start rule.
class MenuManager : public engine::core::Component {
public:
    void Awake() override;

    // The first-start rule's flag: true on the very first start of the game (which goes straight
    // into the tutorial match), false ever after. Taking it marks the first start as done.
    static bool TakeFirstStart();
};

}  // namespace game::menu
