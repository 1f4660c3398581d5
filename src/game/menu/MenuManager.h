#pragma once

#include "engine/core/Component.h"

namespace game::menu {

// Root of the menu scene: makes sure the run-long objects exist and applies the first-start rule.
class MenuManager : public engine::core::Component {
public:
    void Awake() override;
};

}  // namespace game::menu
