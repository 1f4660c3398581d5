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
class RectTransform;
}  // namespace engine::ui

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

    void Update() override;
    void OnApplicationQuit() override;

    // The deflection the finger last asked of the stick (x right, y up), for tests that compare
    // it with what the stick took.
    glm::vec2 Asked() const { return _asked; }
    // How far the knob on screen was from what the finger had asked, as a fraction of the ring's
    // radius: the median over the frames since the finger went down (-1 before any frame).
    float MedianStickError() const;
    int StickFrames() const { return static_cast<int>(_stickErrors.size()); }

    static constexpr const char* kMenuAutopilotName = "MenuAutopilot";

private:
    // What the pitch shows, looked up once per match (a look-up walks every object).
    struct Seen {
        engine::core::Ref<engine::ui::Joystick> stick;
        engine::core::Ref<engine::ui::RectTransform> stickArea;  // where the thumb goes down
        engine::core::Ref<match::BallObject> ball;
        glm::vec2 opponentGoal{0.0f, 26.0f};
        std::vector<engine::core::Ref<engine::core::SceneObject>> footballers;  // the player's side
    };
    bool look();
    void steer(match::GameplayUI& hud);
    void pressContinue(match::GameplayUI& hud);
    void liftFinger();
    void inMenu();
    void watchKnob(const engine::ui::Joystick& stick);
    void reportStick();

    engine::core::Ref<match::GameplayUI> _hud;
    Seen _seen;
    PitchView _view;
    bool _fingerDown = false;
    bool _ringSeen = false;  // the ring has shown up under the finger: moves may start
    int _waitFrames = 0;     // frames the finger has waited for the ring
    glm::vec2 _pressPoint{0.0f};
    glm::vec2 _fingerAt{0.0f};
    glm::vec2 _asked{0.0f};
    // Deflections asked by frame, until the UI has had them: the knob shows each two frames on.
    struct AskedAt {
        std::int64_t frame;
        glm::vec2 asked;
    };
    std::vector<AskedAt> _pendingAsks;
    std::vector<float> _stickErrors;
    double _panelSince = -1.0;
    int _continueFrames = 0;  // frames the Continue tap is held
    double _menuSince = -1.0;
    bool _quitAsked = false;
};

}  // namespace game::autopilot
