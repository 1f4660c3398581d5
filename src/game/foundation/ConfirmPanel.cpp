/*
 * Shows a question with a pending callback; either answer hides the panel, and only yes runs the
 * callback.
 */
#include "game/foundation/ConfirmPanel.h"

#include "engine/core/SceneObject.h"

namespace game::foundation {

void ConfirmPanel::Show(const std::string& text, const std::string& yes, std::function<void()> onYes) {
    if (auto* q = question.Get()) q->text = text;
    if (auto* y = yesCaption.Get()) y->text = yes;
    _onYes = std::move(onYes);
    Object().SetActive(true);
}

void ConfirmPanel::Hide() {
    // Releases whatever the callback captured, so Yes_Button has to move it out before hiding.
    _onYes = nullptr;
    Object().SetActive(false);
}

bool ConfirmPanel::IsShown() const { return Object().ActiveInHierarchy(); }

void ConfirmPanel::Yes_Button() {
    // Taken first: the callback may load another scene, which destroys this panel.
    auto onYes = std::move(_onYes);
    Hide();
    if (onYes) onYes();
}

void ConfirmPanel::No_Button() { Hide(); }

}  // namespace game::foundation
