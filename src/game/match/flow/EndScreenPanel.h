#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game::match {

// The end-of-match panel: result, both banners and scores, the coins won and Continue.
// Hidden until the match flow shows it; the object it sits on is the panel.
class EndScreenPanel : public engine::core::Component {
public:
    engine::core::Ref<engine::core::SceneObject> effect;  // spins behind the result of a win
    engine::core::Ref<engine::ui::Label> coinsText;
    // Every digit of a reward too big for `coinsText` ("2,147,483,647"); empty for one that fits.
    engine::core::Ref<engine::ui::Label> coinsFullText;
    // "LEAGUE 3 → 4" under the result of a win; hidden otherwise.
    engine::core::Ref<engine::core::SceneObject> leagueStep;
    engine::core::Ref<engine::ui::Label> leagueStepText;
    engine::core::Ref<engine::ui::Label> playerOneScore;
    engine::core::Ref<engine::ui::Label> playerTwoScore;
    engine::core::Ref<engine::ui::Image> playerOneLogo;
    engine::core::Ref<engine::ui::Image> playerTwoLogo;
    engine::core::Ref<engine::core::SceneObject> winImage;
    engine::core::Ref<engine::core::SceneObject> loseImage;
    engine::core::Ref<engine::core::SceneObject> drawImage;
    engine::core::Ref<engine::ui::RectTransform> tablePanel;
    engine::core::Ref<engine::ui::RectTransform> continueButton;
    engine::core::Ref<engine::ui::Image> backgroundColor;
    glm::u8vec4 winColor{110, 78, 171, 255};
    glm::u8vec4 drawColor{18, 89, 130, 255};
    glm::u8vec4 loseColor{162, 74, 74, 255};
    glm::vec2 continueButtonPosition{0.0f};
    glm::vec2 titlePanelPosition{0.0f};

    void ShowPanel(glm::vec2 score, glm::vec2 logos, bool isWin, std::int32_t coins,
                   std::function<void()> onContinue);
    void Continue_Button();
    // The league level the match was played at and the one a win leads to; shown only for a win.
    // At the top level a win keeps it: then it says so.
    void SetLeagueStep(bool isWin, std::int32_t from, std::int32_t to);

    // Seconds for one turn of the win decoration, and the slide-ins.
    static constexpr float kEffectTurnSeconds = 7.5f;
    static constexpr float kButtonSlideSeconds = 0.55f;
    static constexpr float kTableRiseSeconds = 0.2f;
    static constexpr float kButtonStartX = -1000.0f;
    static constexpr float kTableDrop = 50.0f;

private:
    void set();
    void setButton();
    void setScore(glm::vec2 score);
    void setLogos(int bannerIndexOne, int bannerImageTwo);
    void setImages(glm::vec2 score);
    void setColor();
    void setEffects();
    void reset();
    void hide();

    std::function<void()> _onContinue;
    bool _isWin = false;
    bool _isSet = false;
    glm::vec2 _score{0.0f};
};

}  // namespace game::match
