#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/autopilot/MatchSteering.h"

namespace engine::ui {
class Joystick;
}

namespace game::match {
class GameplayUI;
class BallObject;
}  // namespace game::match

namespace game::autopilot {

// Lives for the whole run. With `autoplay` it plays the player's side of every match as a person
// would: one finger on the joystick steering the formation so that a footballer comes behind the
// ball and pushes it at the opponent's goal, and a tap on Continue when the end panel is up. It
// reads only what is on screen (where the ball, the footballers and the goals are, where the
// buttons are) and acts only through touches. With `matches` it ends the run once that many
// matches are settled.
//
// Until the menu has an autopilot of its own (an object named "MenuAutopilot" in the menu scene),
// the run starts the next match from the menu itself.
class AutopilotRun : public engine::core::Component {
public:
    bool autoplay = false;
    std::optional<int> matches;
    float menuWait = 1.0f;      // seconds in the menu before the next match
    float continueWait = 1.0f;  // seconds the end panel is up before Continue is tapped

    void FixedUpdate() override;
    void Update() override;

    static constexpr const char* kMenuAutopilotName = "MenuAutopilot";

private:
    // What the pitch shows, looked up once per match (a look-up walks every object).
    struct Seen {
        engine::core::Ref<engine::ui::Joystick> stick;
        engine::core::Ref<match::BallObject> ball;
        glm::vec2 opponentGoal{0.0f, 26.0f};
        std::vector<engine::core::Ref<engine::core::SceneObject>> footballers;  // the player's side
    };
    bool look();
    void steer(match::GameplayUI& hud);
    void pressContinue(match::GameplayUI& hud);
    void liftFinger();
    void inMenu();

    engine::core::Ref<match::GameplayUI> _hud;
    Seen _seen;
    PitchView _view;
    bool _fingerDown = false;
    glm::vec2 _pressPoint{0.0f};
    glm::vec2 _fingerAt{0.0f};
    double _panelSince = -1.0;
    int _continueFrames = 0;  // frames the Continue tap is held
    double _menuSince = -1.0;
    bool _quitAsked = false;
};

}  // namespace game::autopilot
