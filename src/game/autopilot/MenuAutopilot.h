#pragma once

#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game::autopilot {

// Plays the menu as a new player would, only through pointer presses and drags on the screen:
// on the Team screen it buys footballers while the buy button can be pressed and drags two
// footballers of equal level onto each other while such a pair is on the board; on the Stadium
// screen it buys the cheaper upgrade it can afford; then it opens League and presses Play.
//
// It reads only what a player sees: where the buttons are and whether they look pressable, the
// prices written on them, and the level badges over the footballers.
class MenuAutopilot : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Button> stadiumTab;
    engine::core::Ref<engine::ui::Button> leagueTab;
    engine::core::Ref<engine::ui::Button> teamTab;
    engine::core::Ref<engine::ui::Button> buyPlayerButton;
    engine::core::Ref<engine::ui::Button> buyStadiumButton;
    engine::core::Ref<engine::ui::Button> buyTicketsButton;
    engine::core::Ref<engine::ui::Label> stadiumPrice;
    engine::core::Ref<engine::ui::Label> ticketsPrice;
    engine::core::Ref<engine::ui::Button> playButton;

    float startDelay = 0.5f;  // seconds of looking at the menu before the first press
    int settleFrames = 40;    // frames after each action, so the screen shows its result (pops, merges)
    int dragFrames = 14;      // frames a drag takes from one footballer to the other
    int maxActions = 300;     // a guard: a menu that stops reacting does not hold the run forever

    enum class Phase { Starting, Team, Stadium, League, Done };

    void Update() override;

    // A footballer as the player sees it: its level badge and where it stands on screen.
    struct SeenFootballer {
        int level = 0;
        glm::vec2 screen{0.0f};
    };
    // The footballers on the board that are on screen now, read from their level badges.
    static std::vector<SeenFootballer> SeeFootballers();
    // Reads a number as the screen shows it: whole ("1500"), or shortened in millions or billions
    // with at most one decimal ("1.2M", "2.1B"), which a player reads as that much; false otherwise.
    static bool ReadNumber(const std::string& text, int& out);

private:
    struct PointerStep {
        enum Kind { Move, Down, Up } kind = Move;
        glm::vec2 at{0.0f};
    };

    bool busy();
    void decide();
    bool teamStep();
    bool stadiumStep();
    void tap(const engine::ui::Button& button);
    void drag(const glm::vec2& from, const glm::vec2& to);
    static bool pressable(const engine::ui::Button* b);
    static glm::vec2 centre(const engine::ui::Button& b);

    Phase _phase = Phase::Starting;
    std::deque<PointerStep> _steps;
    int _wait = 0;
    int _actions = 0;
    float _started = 0.0f;
    bool _stadiumBought = false;
};

}  // namespace game::autopilot
