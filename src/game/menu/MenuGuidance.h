#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::core {
class SceneObject;
}

namespace game::menu {

class LeagueScreen;
class TeamScreen;

// Points the player at the next thing worth doing, one hand at a time:
// - at Buy while a footballer is affordable, the board has room and nothing was bought this visit,
//   with a "buy your first player" bubble until the first purchase (stored flag);
// - at the League tab, and at Play on the League screen, while the team differs from the one that
//   played last (stored flag, set by every change, cleared by Play).
// It only shows and hides; the screens keep the flags.
class MenuGuidance : public engine::core::Component {
public:
    engine::core::Ref<TeamScreen> teamScreen;
    engine::core::Ref<LeagueScreen> leagueScreen;
    engine::core::Ref<engine::core::SceneObject> buyHint;
    engine::core::Ref<engine::core::SceneObject> buyBubble;
    engine::core::Ref<engine::core::SceneObject> leagueHint;
    engine::core::Ref<engine::core::SceneObject> playHint;

    void LateUpdate() override;

    bool BuyHintShown() const;
    bool LeagueHintShown() const;
    bool PlayHintShown() const;
};

// Makes a hint beat while it shows: its scale swells and it nudges along `bob` (canvas units) and
// back, once every `period` seconds, from where the layout put it.
class HintPulse : public engine::core::Component {
public:
    glm::vec2 bob{0.0f};
    float swell = 0.12f;
    float period = 0.9f;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _rest{0.0f};
    bool _hasRest = false;
};

}  // namespace game::menu
