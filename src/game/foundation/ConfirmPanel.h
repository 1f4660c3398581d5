#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game::foundation {

// A small question over the screen with a yes and a no button ("Leave the match?"). Passive like
// the game's other panels: it writes its labels and runs the callback it was shown with; the
// object it sits on is shown and hidden with it.
class ConfirmPanel : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Label> question;
    engine::core::Ref<engine::ui::Label> yesCaption;

    void Show(const std::string& text, const std::string& yes, std::function<void()> onYes);
    void Hide();
    bool IsShown() const;
    void Yes_Button();  // hides the panel, then runs the callback
    void No_Button();

private:
    std::function<void()> _onYes;
};

}  // namespace game::foundation
