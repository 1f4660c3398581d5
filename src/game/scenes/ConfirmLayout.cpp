/*
 * Builds the hidden question panel under its own canvas, wires both buttons to the ConfirmPanel
 * component on its root, and gives that component the question label and yes caption, whose texts
 * are set here only as starting values.
 */
#include "game/scenes/ConfirmLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/foundation/ScreenFit.h"
#include "game/menu/MenuStyle.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace st = menu::style;
using engine::core::Ref;

namespace {
// The object must already carry a RectTransform; the result is dereferenced unchecked.
ui::RectTransform& rectOf(const engine::core::Component& c) {
    return *c.Object().GetComponent<ui::RectTransform>();
}
}  // namespace

ConfirmParts BuildConfirmPanel(engine::core::Engine& engine) {
    ConfirmParts parts;
    ui::Canvas& canvas = ui::build::CreateCanvas(engine, "ConfirmCanvas", kConfirmSortOrder);
    foundation::UseScreenFit(canvas);
    auto& root = ui::build::CreateRect(canvas.Object(), "Confirm");
    root.Stretch();
    root.ignoreSafeArea = true;
    parts.panel = root.Object().AddComponent<foundation::ConfirmPanel>();

    // The shade takes the presses that miss the card: nothing under the question reacts.
    ui::Image& shade = ui::build::CreateImage(root.Object(), "Shade", {0.0f, 0.0f, 0.0f, 0.55f});
    rectOf(shade).Stretch();
    ui::Image& card = st::Panel(root.Object(), "Card", {860.0f, 500.0f}, st::kPanelLight);
    card.raycastTarget = true;
    ui::Label& question =
        st::Text(card.Object(), "Question", "", st::kTitleFont, {760.0f, 110.0f}, st::kTextDark);
    question.outlineWidth = 0.0f;
    rectOf(question).anchoredPosition = {0.0f, 120.0f};
    parts.panel->question = &question;

    // The handlers capture a Ref instead of the raw pointer, so a press after the panel is gone
    // finds null and does nothing.
    const Ref<foundation::ConfirmPanel> ref(parts.panel);
    ui::Button& no = st::CreateButton(card.Object(), "No", "STAY", st::kBlue, {360.0f, 170.0f});
    // Centres at -190 and 190 lie 380 apart; with buttons 360 wide, that leaves a gap of 20.
    rectOf(no).anchoredPosition = {-190.0f, -100.0f};
    no.onClick = [ref] {
        if (auto* p = ref.Get()) p->No_Button();
    };
    ui::Button& yes = st::CreateButton(card.Object(), "Yes", "LEAVE", st::kOrange, {360.0f, 170.0f});
    rectOf(yes).anchoredPosition = {190.0f, -100.0f};
    yes.onClick = [ref] {
        if (auto* p = ref.Get()) p->Yes_Button();
    };
    // Relies on CreateButton naming its caption child "Text"; renaming it there would make this
    // lookup dereference null.
    parts.panel->yesCaption = yes.Object().FindChild("Text")->GetComponent<ui::Label>();
    parts.yes = &yes;
    parts.no = &no;
    // Only the root is switched off, so the canvas object itself stays active.
    root.Object().SetActive(false);
    return parts;
}

}  // namespace game::scenes
