/*
 * Assembles the Team screen and the boards of stands. BuildTeamScreen turns the drawn stands into
 * board stands, adds the ground collider, creates the screen object with its drag and drop, builds
 * the panel and links them together, then leaves screen and panel inactive. BuildDisplayBoard
 * makes a board from nothing, without colliders or drag and drop. Both go through MakeBoardStand
 * and lift their board by the disc's height, and these two shifts only fit together.
 */
#include "game/scenes/TeamScreenLayout.h"

#include "engine/fx/Tweener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/LookTuning.h"
#include "game/art/Stadium.h"
#include "game/formation/DragDropSystem.h"
#include "game/formation/FormationController.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/GameLayers.h"
#include "game/menu/MenuGuidance.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/TeamScreen.h"
#include "game/menu/TeamScreenPanel.h"

namespace game::scenes {

using engine::core::SceneObject;
namespace ui = engine::ui;
namespace st = menu::style;
namespace tn = art::tuning;

namespace {

// Used for display boards only; the Team screen's board has as many stands as the look drew.
constexpr int kStandCount = 40;
// A stand's centre is 0.5 above the board (where a figure's root goes); the figure's soles are 0.5
// below its root. So the disc is drawn below the stand's centre and the board lifted by the
// disc's height: discs stand on the grass and figures on the discs.
constexpr float kStandCentreHeight = 0.5f;

// Both versions dereference without a check, so the object must already have a RectTransform.
ui::RectTransform& rectOf(ui::Graphic& g) { return *g.Object().GetComponent<ui::RectTransform>(); }
ui::RectTransform& rectOf(SceneObject& o) { return *o.GetComponent<ui::RectTransform>(); }

// The hand of the move hint sweeps from one stand to the next, over and over, while the hint shows.
class HintHand : public engine::core::Component {
public:
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    float seconds = 1.2f;
    // Each showing starts the sweep afresh from `from`. The old tween is killed first so that two
    // never move the same rectangle.
    void OnEnable() override {
        auto* rect = Object().GetComponent<ui::RectTransform>();
        if (!rect) return;
        engine::fx::tween::Kill(Object());
        rect->anchoredPosition = from;
        engine::fx::tween::MoveAnchored(*rect, to, seconds).SetLoops(-1);
    }
    // The sweep loops without end, so nothing but this stops it when the hint is hidden.
    void OnDisable() override { engine::fx::tween::Kill(Object()); }
};

void buildGround(engine::core::Engine& engine, TeamScreenParts& parts) {
    // Wider than the pitch and its surround, so a finger anywhere over the board finds ground.
    auto& ground = engine.CreateObject("BoardGround");
    ground.SetLayer(foundation::GameLayers::StadiumLimits);
    // A box 1 high centred at -0.5 has its top face at y = 0, the level of the pitch. The extra 60
    // in its size gives 30 beyond the pitch on each side.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::physics::BoxCollider>(engine::physics::BoxCollider::Settings{
        .size = {tn::kPitchWidth + 60.0f, 1.0f, tn::kPitchLength + 60.0f}});
    parts.ground = &ground;
}

// A rounded tag over the top edge of a button (a reason, a call to act). Starts hidden.
SceneObject& buttonTag(SceneObject& button, const std::string& name, const std::string& text,
                       const glm::vec4& color, const glm::vec4& textColor, ui::Label** label) {
    ui::Image& tagFace = st::Panel(button, name, {520.0f, 84.0f}, color);
    // The tag must not catch touches, as it lies over the button's edge.
    tagFace.raycastTarget = false;
    auto& r = rectOf(tagFace);
    r.anchorMin = r.anchorMax = {0.5f, 1.0f};
    // With its own bottom edge as pivot, the tag grows upward from 10 units above the button's top
    // edge.
    r.pivot = {0.5f, 0.0f};
    r.anchoredPosition = {0.0f, 10.0f};
    ui::Label& l = st::Text(tagFace.Object(), "Text", text, 40.0f, {480.0f, 60.0f}, textColor);
    l.outlineWidth = 0.0f;
    // Only callers that change the text later ask for the label; the others pass null.
    if (label) *label = &l;
    tagFace.Object().SetActive(false);
    return tagFace.Object();
}

menu::TeamScreenPanel& buildPanel(SceneObject& canvas, TeamScreenParts& parts) {
    auto& root = ui::build::CreateRect(canvas, "TeamPanel");
    root.Stretch();
    auto* panel = root.Object().AddComponent<menu::TeamScreenPanel>();

    // Top: coins on the left, wins and losses on the right.
    ui::Label& coins = st::CreateCoinCounter(root.Object(), "Coins", {380.0f, 112.0f});
    // The builder returns the label inside the counter, so it is the label's parent that gets
    // placed. The wins and losses chips work the same way.
    auto& coinsRect = *coins.Object().Parent()->GetComponent<ui::RectTransform>();
    coinsRect.anchorMin = coinsRect.anchorMax = {0.0f, 1.0f};
    coinsRect.pivot = {0.0f, 1.0f};
    coinsRect.anchoredPosition = {st::kMargin, -st::kMargin};
    panel->coinsText = &coins;

    ui::Label& wins = st::CreateStatChip(root.Object(), "Wins", "WINS", st::kWinColor, {190.0f, 112.0f});
    auto& winsRect = *wins.Object().Parent()->GetComponent<ui::RectTransform>();
    winsRect.anchorMin = winsRect.anchorMax = {1.0f, 1.0f};
    winsRect.pivot = {1.0f, 1.0f};
    // Leaves room for the losses chip to the right: its width of 190 and a gap of 20. Change this
    // along with that chip's width.
    winsRect.anchoredPosition = {-st::kMargin - 190.0f - 20.0f, -st::kMargin};
    panel->winsText = &wins;
    ui::Label& losses =
        st::CreateStatChip(root.Object(), "Losses", "LOSSES", st::kLossColor, {190.0f, 112.0f});
    auto& lossesRect = *losses.Object().Parent()->GetComponent<ui::RectTransform>();
    lossesRect.anchorMin = lossesRect.anchorMax = {1.0f, 1.0f};
    lossesRect.pivot = {1.0f, 1.0f};
    lossesRect.anchoredPosition = {-st::kMargin, -st::kMargin};
    panel->lossesText = &losses;

    // Bottom, above the tab bar: the buy button with the next price.
    st::PriceButtonLook& buy =
        st::CreatePriceButton(root.Object(), "BuyPlayer", "BUY PLAYER", st::kGreen, {600.0f, 184.0f});
    auto& buyRect = rectOf(buy.Object());
    buyRect.anchorMin = buyRect.anchorMax = {0.5f, 0.0f};
    buyRect.pivot = {0.5f, 0.0f};
    buyRect.anchoredPosition = {0.0f, st::kBottomBarHeight + 36.0f};
    // The handler keeps a Ref and not the bare pointer, so a click with the panel gone does
    // nothing.
    buy.button->onClick = [p = engine::core::Ref<menu::TeamScreenPanel>(panel)] {
        if (auto* target = p.Get()) target->BuyPlayer_Button();
    };
    panel->buyButton = &buy;
    panel->playerPriceText = buy.price;
    ui::Label* reason = nullptr;
    // This tag and the first-player bubble below take the same place over the button, so they
    // would cover each other if shown together. Both start hidden.
    panel->buyReason =
        &buttonTag(buy.Object(), "BuyReason", "NOT ENOUGH COINS", glm::vec4(0.16f, 0.18f, 0.26f, 0.92f),
                   glm::vec4(1.0f, 0.80f, 0.74f, 1.0f), &reason);
    panel->buyReasonText = reason;
    parts.buyBubble = &buttonTag(buy.Object(), "BuyBubble", "BUY YOUR FIRST PLAYER!", st::kPanelLight,
                                 st::kTextDark, nullptr);
    parts.buyHint = &PointingHand(buy.Object(), {0.82f, 0.30f});

    // The move hint: a card with a hand that drags from stand to stand, scaled in by the panel.
    ui::Image& hint = st::Panel(root.Object(), "MoveHint", {940.0f, 250.0f}, st::kPanelLight);
    hint.raycastTarget = false;
    auto& hintRect = rectOf(hint);
    hintRect.anchorMin = hintRect.anchorMax = {0.5f, 1.0f};
    hintRect.pivot = {0.5f, 1.0f};
    hintRect.anchoredPosition = {0.0f, -st::kMargin - 150.0f};
    // Starts at zero size for the panel to scale in; activating the card alone would show nothing.
    hint.Object().GetTransform().SetLocalScale(glm::vec3(0.0f));
    ui::Label& line1 =
        st::Text(hint.Object(), "Title", "MOVE YOUR PLAYERS", 52.0f, {640.0f, 70.0f}, st::kTextDark);
    line1.outlineWidth = 0.0f;
    rectOf(line1).anchoredPosition = {120.0f, 44.0f};
    ui::Label& line2 = st::Text(hint.Object(), "Body", "Drag onto the same level to merge", 36.0f,
                                {660.0f, 60.0f}, glm::vec4(0.30f, 0.36f, 0.50f, 1.0f));
    line2.outlineWidth = 0.0f;
    rectOf(line2).anchoredPosition = {120.0f, -30.0f};
    auto& track = ui::build::CreateRect(hint.Object(), "Track", {200.0f, 200.0f});
    track.anchoredPosition = {-330.0f, 0.0f};
    ui::Image& dotA = ui::build::CreateImage(track.Object(), "From", {0.16f, 0.50f, 0.96f, 0.35f},
                                             engine::ui::sprites::Ring(64, 8), {56.0f, 56.0f});
    dotA.raycastTarget = false;
    rectOf(dotA).anchoredPosition = {-70.0f, 40.0f};
    ui::Image& dotB = ui::build::CreateImage(track.Object(), "To", {0.16f, 0.50f, 0.96f, 0.85f},
                                             engine::ui::sprites::Ring(64, 8), {56.0f, 56.0f});
    dotB.raycastTarget = false;
    rectOf(dotB).anchoredPosition = {70.0f, 40.0f};
    ui::Image& hand =
        ui::build::CreateImage(track.Object(), "Hand", glm::vec4(1.0f), st::HandIcon(), {96.0f, 120.0f});
    hand.raycastTarget = false;
    rectOf(hand).pivot = {0.44f, 0.88f};  // the fingertip
    auto* sweep = hand.Object().AddComponent<HintHand>();
    // The same positions as the two dots above. As the hand's pivot is its fingertip, the finger
    // travels from dot to dot, so move dots and sweep together.
    sweep->from = {-70.0f, 40.0f};
    sweep->to = {70.0f, 40.0f};
    panel->turotialPanel = &hint.Object();
    hint.Object().SetActive(false);
    return *panel;
}

}  // namespace

SceneObject& PointingHand(SceneObject& button, const glm::vec2& at, float scale) {
    ui::Image& hand = ui::build::CreateImage(button, "HintHand", glm::vec4(1.0f), st::HandIcon(),
                                             glm::vec2(120.0f, 150.0f) * scale);
    hand.raycastTarget = false;
    auto& r = rectOf(hand);
    // Both anchors sit on one point of the button, so the hand keeps its size and follows that
    // point when the button is resized. For the buy button, 600 by 184, {0.82, 0.30} is 492 from
    // the left and 55.2 from the bottom; the offset below then moves the fingertip to 512 and
    // 35.2.
    r.anchorMin = r.anchorMax = at;
    r.pivot = {0.44f, 0.88f};  // the fingertip
    r.anchoredPosition = glm::vec2(20.0f, -20.0f) * scale;
    // Hidden before the pulse is added: it takes its resting place when first shown, after the
    // caller has placed the hand.
    hand.Object().SetActive(false);
    auto* pulse = hand.Object().AddComponent<menu::HintPulse>();
    pulse->bob = glm::vec2(18.0f, -22.0f) * scale;
    return hand.Object();
}

// Call it once per stand, after the stand's look has been added: it lowers the children present at
// that moment, and a second call would lower them again.
void MakeBoardStand(SceneObject& stand, bool collider) {
    stand.SetLayer(foundation::GameLayers::PlayerStand);
    stand.AddComponent<formation::PlayerStand>();
    // The disc's top is 0.5 below the stand's centre, so its middle is half a disc height lower
    // still. With a disc 0.2 high, that is -0.6.
    const float discCentre = -kStandCentreHeight - tn::kStandHeight * 0.5f;
    for (SceneObject* child : stand.Children()) {
        glm::vec3 p = child->GetTransform().LocalPosition();
        // A child resting on the stand's origin ends with its underside at -0.5 minus the disc's
        // height. The board's lift and the centre's 0.5 cancel this out, which puts the disc on
        // the grass.
        p.y -= kStandCentreHeight + tn::kStandHeight;
        child->GetTransform().SetLocalPosition(p);
    }
    if (collider) {
        stand.AddComponent<engine::physics::BoxCollider>(engine::physics::BoxCollider::Settings{
            .size = {tn::kStandRadius * 2.0f, tn::kStandHeight, tn::kStandRadius * 2.0f},
            .center = {0.0f, discCentre, 0.0f}});
    }
}

TeamScreenParts BuildTeamScreen(engine::core::Engine& engine, const MenuLook& look, SceneObject& canvas) {
    TeamScreenParts parts;
    // The first stand's parent serves as the board, so the stands are expected to share one
    // parent. With no stands, or a first stand without a parent, a new empty board is made.
    SceneObject* boardObject = look.stands.empty() ? nullptr : look.stands.front()->Parent();
    if (!boardObject) boardObject = &engine.CreateObject("FormationBoard");
    boardObject->GetTransform().SetLocalPosition({0.0f, tn::kStandHeight, 0.0f});
    parts.board = boardObject->AddComponent<formation::FormationController>();
    for (SceneObject* s : look.stands) {
        MakeBoardStand(*s);
        // The board's list keeps the order in which the look drew the stands.
        parts.board->stands.emplace_back(s->GetComponent<formation::PlayerStand>());
    }
    buildGround(engine, parts);

    // Drag and drop lives on the screen's object: it stops with the screen.
    auto& screenObject = engine.CreateObject("TeamScreen");
    parts.screen = screenObject.AddComponent<menu::TeamScreen>();
    parts.dragDrop = screenObject.AddComponent<formation::DragDropSystem>();
    // Only this board gets a drag and drop system; BuildDisplayBoard leaves the field alone.
    parts.board->dragDropSystem = parts.dragDrop;
    parts.screen->formation = parts.board;
    // Besides returning the panel, this fills in the buy hint and the bubble in `parts`.
    parts.panel = &buildPanel(canvas, parts);
    parts.screen->panel = parts.panel;
    // Switched off last, once the links between screen, board and panel are in place.
    screenObject.SetActive(false);
    parts.panel->Object().SetActive(false);
    return parts;
}

formation::FormationController& BuildDisplayBoard(engine::core::Engine& engine, const std::string& name,
                                                  SceneObject* parent) {
    auto& board = engine.CreateObject(name, parent);
    board.GetTransform().SetLocalPosition({0.0f, tn::kStandHeight, 0.0f});
    auto* controller = board.AddComponent<formation::FormationController>();
    for (int i = 0; i < kStandCount; ++i) {
        auto& stand = engine.CreateObject("Stand_" + std::to_string(i), &board);
        // The look comes first, since MakeBoardStand lowers only children that already exist.
        art::AddStandLook(stand);
        MakeBoardStand(stand, false);
        controller->stands.emplace_back(stand.GetComponent<formation::PlayerStand>());
    }
    return *controller;
}

}  // namespace game::scenes
