/*
 * Builds the whole menu scene and connects it: a canvas with the Team, League and Stadium panels
 * and the tab bar, the screen objects behind the panels, and helpers for guidance, cameras, keys
 * and quitting. The screen and bar builders create widgets, hand their pointers to components and
 * record them in one shared MenuParts. Later steps read that struct, so the order in BuildMenu
 * matters: camera framing, hints and keys copy pointers that the panels and the bar must have
 * filled first. Tab, Play and Upgrade presses go through a checked Ref to a method of the bar or
 * panel.
 */
#include "game/scenes/MenuLayout.h"

#include "engine/app/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/LookTuning.h"
#include "game/autopilot/MenuAutopilot.h"
#include "game/formation/FormationController.h"
#include "game/foundation/ScreenFit.h"
#include "game/menu/LeagueRanks.h"
#include "game/menu/LeagueRanksRow.h"
#include "game/menu/LeagueScreen.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/MenuBackKey.h"
#include "game/menu/MenuCameraManager.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuFeedback.h"
#include "game/menu/MenuGuidance.h"
#include "game/menu/MenuIcons.h"
#include "game/menu/MenuKeys.h"
#include "game/menu/MenuManager.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/SettingsPanel.h"
#include "game/menu/StadiumScreen.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/menu/TeamScreen.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/scenes/MenuFeedbackLayout.h"
#include "game/scenes/ScreenFraming.h"

namespace game::scenes {

using engine::core::Ref;
using engine::core::SceneObject;
using glm::vec2;
using glm::vec4;
namespace ui = engine::ui;
namespace st = menu::style;

namespace {

// The bar's tabs: a lighter navy than the bar, the chosen one pale yellow (the bar's own default).
constexpr vec4 kTabNormal{0.22f, 0.33f, 0.60f, 1.0f};
// White at a tenth of full opacity, so the table's own colour shows through and the rival rows
// look only slightly lifted from it. The player's row uses solid st::kBlue instead.
constexpr vec4 kRowDark{1.0f, 1.0f, 1.0f, 0.10f};
// Has to match the picture st::RoundedSprite() returns, so change the two together. Widgets vary
// only borderScale on top of it, from 0.5 on tags and chips to 0.75 on the tab faces.
constexpr float kPanelSliceBorder = 56.0f;  // the menu's rounded picture: corner and shadow pixels

// Dereferences the lookup without a check: the component's object must carry a RectTransform, so
// pass only UI components.
ui::RectTransform& rectOf(const engine::core::Component& c) {
    return *c.Object().GetComponent<ui::RectTransform>();
}

// Setting both anchors to one point keeps the rect from stretching with its parent. `at` is then
// the offset from that point to the rect's pivot, with y pointing up: an anchor and pivot of {0.5,
// 1} with y = -26 puts the top edge 26 units below the parent's top. The size is left as the
// builder set it.
void place(ui::RectTransform& r, const vec2& anchor, const vec2& pivot, const vec2& at) {
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = at;
}

// An untinted decoration that takes no presses, so an icon never blocks the button or panel it
// lies on. The sprite may be null, as for the League banners, which get their picture later
// through the row's pointer.
ui::Image& picture(SceneObject& parent, const std::string& name, engine::render::BitmapPtr sprite,
                   const vec2& size) {
    ui::Image& img = ui::build::CreateImage(parent, name, vec4(1.0f), std::move(sprite), size);
    img.raycastTarget = false;
    img.preserveAspect = true;
    return img;
}

// Same text as st::Text makes, with its outline switched off, for captions that sit on a plain
// background.
ui::Label& plainText(SceneObject& parent, const std::string& name, const std::string& text, float size,
                     const vec2& box, const vec4& color) {
    ui::Label& l = st::Text(parent, name, text, size, box, color);
    l.outlineWidth = 0.0f;
    return l;
}

// A coloured tag with a caption ("NEXT MATCH", "YOU").
void tag(SceneObject& parent, const std::string& caption, const vec4& color, const vec2& size,
         const vec2& at) {
    // The font and text box follow from the tag's size: 290 x 72 gives a 36-unit font in a box of
    // 266 x 60, leaving 12 units at each side and 6 above and below. `at` is relative to the
    // anchor CreateImage gives, as only the position is changed here.
    ui::Image& t = ui::build::CreateImage(parent, "Tag", color, st::RoundedSprite(), size);
    t.type = ui::ImageType::Sliced;
    t.border = vec4(kPanelSliceBorder);
    t.borderScale = 0.5f;
    t.raycastTarget = false;
    rectOf(t).anchoredPosition = at;
    ui::Label& l = st::Text(t.Object(), "Text", caption, size.y * 0.5f, size - vec2(24.0f, 12.0f));
    l.outlineWidth = 2.0f;
}

// ---- bottom bar

struct Tab {
    // What buildBar needs from a finished tab to wire it up. `mark` stays null for a tab built
    // without the attention sign, so check it before use.
    ui::Image* face = nullptr;
    ui::Button* button = nullptr;
    SceneObject* mark = nullptr;
};

// `x` is the tab's centre measured from the middle of the bar. The areas are 330 wide and stand
// 346 apart, which leaves 16 units between neighbours; a wider area would make touch zones
// overlap.
Tab buildTab(SceneObject& bar, const std::string& name, const std::string& caption,
             engine::render::BitmapPtr icon, float x, bool attention) {
    Tab tab;
    // The whole tab takes the press (an invisible touch area); the tinted face holds the icon and
    // the caption sits under it on the bar, white on navy whatever the tint.
    ui::Image& area =
        ui::build::CreateImage(bar, name, vec4(1.0f, 1.0f, 1.0f, 0.0f), nullptr, {330.0f, 200.0f});
    place(rectOf(area), {0.5f, 1.0f}, {0.5f, 1.0f}, {x, -26.0f});
    tab.button = area.Object().AddComponent<ui::Button>();
    ui::Image& face =
        ui::build::CreateImage(area.Object(), "Face", kTabNormal, st::RoundedSprite(), {300.0f, 148.0f});
    face.type = ui::ImageType::Sliced;
    face.border = vec4(kPanelSliceBorder);
    face.borderScale = 0.75f;
    face.raycastTarget = false;
    place(rectOf(face), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f});
    tab.face = &face;
    // The button sits on the invisible area, so it is pointed at the face; a tint on the area
    // itself, with its alpha of zero, would not be seen.
    tab.button->targetGraphic = &face;
    ui::Image& pic = picture(face.Object(), "Icon", std::move(icon), {120.0f, 120.0f});
    rectOf(pic).anchoredPosition = {0.0f, 2.0f};
    ui::Label& text = st::Text(area.Object(), "Caption", caption, 40.0f, {320.0f, 52.0f});
    place(rectOf(text), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f});
    if (attention) {
        ui::Image& mark = picture(face.Object(), "Attention", menu::icons::Attention(), {76.0f, 76.0f});
        // The sign is centred near the face's top right corner, 26 units in and 22 down. At 76 x
        // 76 it reaches 38 from its centre, so it sticks out 12 units to the right and 16 above
        // the face.
        place(rectOf(mark), {1.0f, 1.0f}, {0.5f, 0.5f}, {-26.0f, -22.0f});
        tab.mark = &mark.Object();
    }
    return tab;
}

void buildBar(SceneObject& canvas, MenuParts& parts) {
    // The tabs keep inside the safe area; the bar reaches far below it, over a gesture bar and past
    // the screen's edge, so only its top corners show rounded.
    constexpr float below = 600.0f;
    ui::Image& bar = st::Panel(canvas, "DownButtons", {0.0f, st::kBottomBarHeight + below}, st::kPanel);
    bar.raycastTarget = true;  // a press between the tabs stays on the bar, off the pitch
    auto& r = rectOf(bar);
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 0.0f};
    r.pivot = {0.5f, 0.0f};
    // With the anchors spread over the canvas width, sizeDelta.x is added to that width: 24 makes
    // the bar overhang by 12 units on each side. The height includes the 600 units below the
    // canvas, and the offset of -600 brings the top edge to exactly st::kBottomBarHeight, the
    // height the Play button and the upgrade cards are placed from.
    r.sizeDelta = {24.0f, st::kBottomBarHeight + below};
    r.anchoredPosition = {0.0f, -below};
    auto* downButtons = bar.Object().AddComponent<menu::MenuDownButtons>();
    const Tab stadium =
        buildTab(bar.Object(), "StadiumTab", "STADIUM", menu::icons::Stadium(), -346.0f, true);
    const Tab league = buildTab(bar.Object(), "LeagueTab", "LEAGUE", menu::icons::Trophy(), 0.0f, true);
    const Tab team = buildTab(bar.Object(), "TeamTab", "TEAM", menu::icons::Shirt(), 346.0f, false);
    downButtons->stadiumButton = stadium.face;
    downButtons->stadiumButtonInfoImage = stadium.mark;
    downButtons->leagueButton = league.face;
    downButtons->leagueButtonInfoImage = league.mark;
    downButtons->teamButton = team.face;
    // The click handlers keep a Ref and look the component up at each press, so a press after the
    // bar is gone does nothing instead of using a stale pointer.
    const Ref<menu::MenuDownButtons> ref(downButtons);
    stadium.button->onClick = [ref] {
        if (auto* b = ref.Get()) b->Stadium_Button();
    };
    league.button->onClick = [ref] {
        if (auto* b = ref.Get()) b->League_Button();
    };
    team.button->onClick = [ref] {
        if (auto* b = ref.Get()) b->Team_Button();
    };
    parts.bar = downButtons;
    parts.stadiumTab = stadium.button;
    parts.leagueTab = league.button;
    // Smaller than Buy's: the tab sits on the screen's edge.
    parts.leagueHint = &PointingHand(league.button->Object(), {0.74f, 0.62f}, 0.8f);
    parts.teamTab = team.button;
}

// ---- League

// A team's strength on its row: "POWER" over the sum of levels and the number of footballers.
void powerOnRow(SceneObject& row, float x, const vec4& captionColor, ui::Label*& power, ui::Label*& count) {
    // `x` is the box's centre from the middle of the row: 10 on the opponent's row covers -120 to
    // 140. Inside the 260-wide box the caption takes 0 to 125 and the number starts at 170, so a
    // longer caption has 45 units to spare. The two labels go back through the reference
    // parameters, overwriting what was in them.
    auto& box = ui::build::CreateRect(row, "Power", {260.0f, 100.0f});
    place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f});
    // "POWER 9" on the upper line, the head count under it: both at a readable size in the box.
    ui::Label& caption =
        plainText(box.Object(), "Caption", "POWER", st::kMinFont, {125.0f, 40.0f}, captionColor);
    caption.alignment = engine::render::TextAlign::Left;
    place(rectOf(caption), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 24.0f});
    ui::Label& value = st::Text(box.Object(), "Value", "0", 44.0f, {90.0f, 50.0f}, st::kGold);
    value.alignment = engine::render::TextAlign::Left;
    place(rectOf(value), {0.0f, 0.5f}, {0.0f, 0.5f}, {170.0f, 24.0f});
    ui::Label& players =
        plainText(box.Object(), "Players", "0 PLAYERS", st::kMinFont, {250.0f, 40.0f}, captionColor);
    players.alignment = engine::render::TextAlign::Left;
    place(rectOf(players), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, -24.0f});
    power = &value;
    count = &players;
}

// One line of the pay list in the table's corner: caption, coin, amount.
ui::Label& payLine(SceneObject& table, const std::string& caption, const vec4& color, float y) {
    // `y` is the line's centre from the table's top edge. The three lines are 46 high and stand 46
    // apart at -40, -86 and -132, so they stack without a gap and end 155 units down, 5 above the
    // first row at 160. Across the 330 units run the caption up to 130, the coin from 136 to 176
    // and the amount from 180.
    auto& line = ui::build::CreateRect(table, caption + "Pay", {330.0f, 46.0f});
    place(line, {1.0f, 1.0f}, {1.0f, 0.5f}, {-40.0f, y});
    ui::Label& c = plainText(line.Object(), "Caption", caption, st::kMinFont, {130.0f, 44.0f}, color);
    c.alignment = engine::render::TextAlign::Left;
    place(rectOf(c), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f});
    ui::Image& coin = picture(line.Object(), "Coin", st::CoinIcon(), {40.0f, 40.0f});
    place(rectOf(coin), {0.0f, 0.5f}, {0.0f, 0.5f}, {136.0f, 0.0f});
    ui::Label& amount = st::Text(line.Object(), "Amount", "0", 38.0f, {150.0f, 46.0f});
    amount.alignment = engine::render::TextAlign::Right;
    place(rectOf(amount), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f});
    return amount;
}

// `y` is the row's top edge measured from the table's top. Rival rows 112 high at -160, -284 and
// -408 leave gaps of 12. The player's row at -560 starts 40 below the third and ends at 672,
// inside the 700-high table, so a taller row or a fourth rival needs a taller table too.
menu::LeagueRanksRow& buildRow(SceneObject& table, const std::string& name, float y, bool player) {
    const vec2 size{936.0f, 112.0f};
    ui::Image& back =
        ui::build::CreateImage(table, name, player ? st::kBlue : kRowDark, st::RoundedSprite(), size);
    back.type = ui::ImageType::Sliced;
    back.border = vec4(kPanelSliceBorder);
    back.borderScale = 0.6f;
    back.raycastTarget = false;
    place(rectOf(back), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y});
    auto* row = back.Object().AddComponent<menu::LeagueRanksRow>();
    // Starts without a sprite; the row component keeps the pointer so that the banner can be set
    // once the team is known, as with the level text below.
    ui::Image& banner = picture(back.Object(), "Banner", nullptr, {96.0f, 96.0f});
    place(rectOf(banner), {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f});
    row->teamBanner = &banner;
    ui::Label& caption = plainText(back.Object(), "Caption", player ? "YOUR TEAM" : "LEVEL", st::kMinFont,
                                   {260.0f, 44.0f}, player ? st::kText : st::kTextMuted);
    caption.alignment = engine::render::TextAlign::Left;
    place(rectOf(caption), {0.0f, 0.5f}, {0.0f, 0.5f}, {150.0f, 22.0f});
    ui::Label& level = st::Text(back.Object(), "Level", "1", 54.0f, {200.0f, 60.0f});
    level.alignment = engine::render::TextAlign::Left;
    place(rectOf(level), {0.0f, 0.5f}, {0.0f, 0.5f}, {150.0f, -22.0f});
    row->teamLevel = &level;
    return *row;
}

// Makes two separate trees: the screen object with the opponent's board, and the panel under the
// canvas. They are linked only by pointers, so hiding or showing one does not carry over to the
// other.
void buildLeague(engine::core::Engine& engine, SceneObject& canvas, MenuParts& parts) {
    auto& screenObject = engine.CreateObject("LeagueScreen");
    parts.league = screenObject.AddComponent<menu::LeagueScreen>();
    // Under the screen's object: the opponent's figures show only with the League screen.
    parts.leagueBoard = &BuildDisplayBoard(engine, "LeagueBoard", &screenObject);
    parts.league->formation = parts.leagueBoard;

    auto& root = ui::build::CreateRect(canvas, "LeaguePanel");
    root.Stretch();
    auto* panel = root.Object().AddComponent<menu::LeagueScreenPanel>();
    parts.league->panel = panel;
    parts.leaguePanel = panel;

    ui::Image& table = st::Panel(root.Object(), "Table", {1008.0f, 700.0f});
    table.raycastTarget = true;  // presses on the table never reach the pitch behind it
    place(rectOf(table), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -st::kMargin});
    ui::Image& trophy = picture(table.Object(), "Trophy", menu::icons::Trophy(), {110.0f, 110.0f});
    place(rectOf(trophy), {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -26.0f});
    ui::Label& title = st::Text(table.Object(), "Title", "LEAGUE", st::kTitleFont, {420.0f, 80.0f});
    title.alignment = engine::render::TextAlign::Left;
    place(rectOf(title), {0.0f, 1.0f}, {0.0f, 1.0f}, {170.0f, -34.0f});
    ui::Label& sub =
        plainText(table.Object(), "Subtitle", "Win to climb a level", 36.0f, {420.0f, 50.0f}, st::kTextMuted);
    sub.alignment = engine::render::TextAlign::Left;
    place(rectOf(sub), {0.0f, 1.0f}, {0.0f, 1.0f}, {172.0f, -104.0f});

    // The ranks component sits on the table's own object. frameCameras relies on this: it takes
    // the rect of `ranksPanel` to find the area the table covers at the top of the screen.
    auto* ranks = table.Object().AddComponent<menu::LeagueRanks>();
    ranks->firstRow = &buildRow(table.Object(), "FirstRow", -160.0f, false);
    ranks->secondRow = &buildRow(table.Object(), "SecondRow", -284.0f, false);
    tag(ranks->secondRow->Object(), "NEXT MATCH", st::kOrange, {290.0f, 72.0f}, {290.0f, 0.0f});
    ranks->thirdRow = &buildRow(table.Object(), "ThirdRow", -408.0f, false);
    ranks->playerRank = &buildRow(table.Object(), "PlayerRow", -560.0f, true);
    panel->ranksPanel = ranks;
    // The next match in numbers: both teams' power on their rows, what each result pays in the corner.
    ui::Label *power = nullptr, *count = nullptr;
    // Both calls write to the same two pointers, so the opponent's labels must be copied to the
    // panel before the second call replaces them with the player's.
    powerOnRow(ranks->secondRow->Object(), 10.0f, st::kTextMuted, power, count);
    panel->opponentStrengthText = power;
    panel->opponentCountText = count;
    powerOnRow(ranks->playerRank->Object(), 90.0f, glm::vec4(0.85f, 0.92f, 1.0f, 1.0f), power, count);
    panel->playerStrengthText = power;
    panel->playerCountText = count;
    panel->winPayText = &payLine(table.Object(), "WIN", st::kWinColor, -40.0f);
    panel->drawPayText = &payLine(table.Object(), "DRAW", glm::vec4(0.55f, 0.78f, 1.0f, 1.0f), -86.0f);
    panel->lossPayText = &payLine(table.Object(), "LOSS", st::kLossColor, -132.0f);

    ui::Button& play = st::CreateButton(root.Object(), "Play", "PLAY", st::kOrange, {600.0f, 184.0f});
    place(rectOf(play), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, st::kBottomBarHeight + 36.0f});
    const Ref<menu::LeagueScreenPanel> ref(panel);
    play.onClick = [ref] {
        if (auto* p = ref.Get()) p->Play_Button();
    };
    parts.playButton = &play;
    parts.playHint = &PointingHand(play.Object(), {0.82f, 0.30f});

    // The League screen gets no call at menu start: it starts hidden.
    screenObject.SetActive(false);
    // The panel hangs under the canvas, not under the screen object, so it has to be hidden on its
    // own.
    root.Object().SetActive(false);
}

// ---- Stadium

st::PriceButtonLook& buildUpgradeCard(SceneObject& root, const std::string& name, const std::string& title,
                                      engine::render::BitmapPtr icon, const vec2& iconSize, float x,
                                      ui::Label*& levelLabel, ui::Label*& factorLabel,
                                      SceneObject*& cardObject) {
    // Hands back four things: the price button as the result, and the level label, factor label
    // and card object through the references. Cards are 492 wide and centred at -262 and 262, so
    // 32 units stay free between them. Measured from the top, the chip ends at 427 and the
    // 184-high button starts at 442, which leaves little room for another line.
    ui::Image& card = st::Panel(root, name, {492.0f, 660.0f}, st::kPanelLight);
    card.raycastTarget = true;
    place(rectOf(card), {0.5f, 0.0f}, {0.5f, 0.0f}, {x, st::kBottomBarHeight + 30.0f});
    ui::Image& pic = picture(card.Object(), "Icon", std::move(icon), iconSize);
    place(rectOf(pic), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -120.0f});
    ui::Label& t = plainText(card.Object(), "Title", title, 56.0f, {440.0f, 70.0f}, st::kTextDark);
    place(rectOf(t), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -258.0f});
    ui::Label& caption = plainText(card.Object(), "LevelCaption", "LEVEL", st::kMinFont, {200.0f, 44.0f},
                                   vec4(0.42f, 0.47f, 0.60f, 1.0f));
    caption.alignment = engine::render::TextAlign::Right;
    // The caption ends 8 units left of the card's centre line and the number starts 8 units right
    // of it. A number with more digits therefore grows to the right and the caption stays put.
    place(rectOf(caption), {0.5f, 1.0f}, {1.0f, 0.5f}, {-8.0f, -330.0f});
    ui::Label& level = plainText(card.Object(), "Level", "1", 64.0f, {200.0f, 76.0f}, st::kBlue);
    level.alignment = engine::render::TextAlign::Left;
    place(rectOf(level), {0.5f, 1.0f}, {0.0f, 0.5f}, {8.0f, -330.0f});
    levelLabel = &level;
    // In place of a promise, the factor it pays now and after the next level, on a gold chip.
    ui::Image& chip = ui::build::CreateImage(card.Object(), "Factor", vec4(1.0f, 0.93f, 0.70f, 1.0f),
                                             st::RoundedSprite(), {400.0f, 62.0f});
    chip.type = ui::ImageType::Sliced;
    chip.border = vec4(kPanelSliceBorder);
    chip.borderScale = 0.5f;
    chip.raycastTarget = false;
    place(rectOf(chip), {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -396.0f});
    ui::Label& factor = plainText(chip.Object(), "Text", "REWARD \u00d71 \u2192 \u00d72", 36.0f,
                                  {380.0f, 50.0f}, vec4(0.55f, 0.34f, 0.02f, 1.0f));
    factorLabel = &factor;
    cardObject = &card.Object();
    st::PriceButtonLook& buy =
        st::CreatePriceButton(card.Object(), name + "Buy", "UPGRADE", st::kGreen, {440.0f, 184.0f});
    place(rectOf(buy), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 34.0f});
    return buy;
}

// Needs parts.look to be filled already, since the model callback captures its stadium models. The
// panel's component must also have its labels and prices assigned here, because the cards hand
// them out only through local variables.
void buildStadium(engine::core::Engine& engine, SceneObject& canvas, MenuParts& parts) {
    auto& screenObject = engine.CreateObject("StadiumScreen");
    parts.stadium = screenObject.AddComponent<menu::StadiumScreen>();
    // The models are built the first time they are shown; the screen asks for them by index.
    parts.stadium->stadiums.resize(static_cast<std::size_t>(art::tuning::kStadiumLevels));
    // The screen counts models from 0 while Show counts levels from 1, so index 0 asks for level
    // 1. If the models no longer exist the callback returns null, and its caller has to cope with
    // that.
    parts.stadium->buildModel =
        [models = Ref<StadiumModels>(parts.look.stadiumModels)](int index) -> SceneObject* {
        return models ? &models->Show(index + 1) : nullptr;
    };

    auto& root = ui::build::CreateRect(canvas, "StadiumPanel");
    root.Stretch();
    auto* panel = root.Object().AddComponent<menu::StadiumScreenPanel>();
    parts.stadium->panel = panel;
    parts.stadiumPanel = panel;

    ui::Label& coins = st::CreateCoinCounter(root.Object(), "Coins", {380.0f, 112.0f});
    // CreateCoinCounter returns the amount label, which is a child of the counter's plate. Moving
    // the parent keeps the coin, plate and number together; moving the label would pull it out of
    // the plate.
    place(*coins.Object().Parent()->GetComponent<ui::RectTransform>(), {0.0f, 1.0f}, {0.0f, 1.0f},
          {st::kMargin, -st::kMargin});
    panel->coinsText = &coins;

    ui::Label* stadiumLevel = nullptr;
    ui::Label* ticketsLevel = nullptr;
    ui::Label* stadiumFactor = nullptr;
    ui::Label* ticketsFactor = nullptr;
    SceneObject* stadiumCard = nullptr;
    SceneObject* ticketsCard = nullptr;
    st::PriceButtonLook& stadium =
        buildUpgradeCard(root.Object(), "StadiumCard", "STADIUM", menu::icons::Stadium(), {200.0f, 200.0f},
                         -262.0f, stadiumLevel, stadiumFactor, stadiumCard);
    st::PriceButtonLook& tickets =
        buildUpgradeCard(root.Object(), "TicketsCard", "TICKETS", menu::icons::Ticket(), {230.0f, 150.0f},
                         262.0f, ticketsLevel, ticketsFactor, ticketsCard);
    panel->stadiumFactorText = stadiumFactor;
    panel->ticketsFactorText = ticketsFactor;
    panel->stadiumCard = stadiumCard;
    panel->ticketsCard = ticketsCard;
    panel->stadiumLevel = stadiumLevel;
    panel->ticketsLevel = ticketsLevel;
    panel->stadiumButtonPrice = stadium.price;
    panel->ticketsButtonPrice = tickets.price;
    const Ref<menu::StadiumScreenPanel> ref(panel);
    stadium.button->onClick = [ref] {
        if (auto* p = ref.Get()) p->BuyStadium_Button();
    };
    tickets.button->onClick = [ref] {
        if (auto* p = ref.Get()) p->BuyTicket_Button();
    };
    // The panel reports what can be afforded as two flags, stadium first and tickets second, and
    // each flag goes to its own button look. Swapping the arguments would compile but light up the
    // wrong button.
    const Ref<st::PriceButtonLook> stadiumLook(&stadium), ticketsLook(&tickets);
    panel->onAffordable = [stadiumLook, ticketsLook](bool s, bool t) {
        if (auto* l = stadiumLook.Get()) l->SetAvailable(s);
        if (auto* l = ticketsLook.Get()) l->SetAvailable(t);
    };
    parts.buyStadium = &stadium;
    parts.buyTickets = &tickets;
}

// Both rigs keep their boards whole between the UI at the top and at the bottom of the screen.
void frameCameras(MenuParts& parts) {
    using RectRef = Ref<ui::RectTransform>;
    // Goes from a counter's label to the rect of its surrounding plate, since the plate is what
    // covers the screen. A missing label gives an empty Ref, so the list passed to AddUiWindow can
    // hold empty entries.
    auto pill = [](const ui::Label* l) {
        return RectRef(l ? l->Object().Parent()->GetComponent<ui::RectTransform>() : nullptr);
    };
    // Needs the Team screen built: the counters and the Buy button bound the free window from
    // above and below. The stands' positions are read once here, so moving a stand later does not
    // change the points the camera was framed for.
    if (auto* rig = parts.look.normalCamera) {
        std::vector<glm::vec3> stands;
        for (const SceneObject* s : parts.look.stands) stands.push_back(s->GetTransform().Position());
        auto& framing = AddFraming(*rig, MenuBoardPoints(stands), art::tuning::kMenuCameraFov);
        const auto* team = parts.team.panel;
        std::vector<RectRef> below;
        if (team && team->buyButton) below.emplace_back(&rectOf(*team->buyButton));
        AddUiWindow(
            framing,
            {pill(team ? team->coinsText.Get() : nullptr), pill(team ? team->winsText.Get() : nullptr)},
            std::move(below));
    }
    // The League window lies between the ranks table and the Play button. Either one is left out
    // of its list when missing, so the framing is still added without that bound.
    if (auto* rig = parts.look.leagueCamera) {
        auto& framing = AddFraming(*rig, OpponentBoardPoints(), art::tuning::kLeagueCameraFov);
        std::vector<RectRef> above, below;
        if (auto* ranks = parts.leaguePanel ? parts.leaguePanel->ranksPanel.Get() : nullptr)
            above.emplace_back(&rectOf(*ranks));
        if (parts.playButton) below.emplace_back(&rectOf(*parts.playButton));
        AddUiWindow(framing, std::move(above), std::move(below));
    }
}

}  // namespace

// Creates the scene in dependency order and returns pointers to its parts. The look comes first
// because the Team, League and Stadium screens use it; the panels and the bar come next; then the
// components that only connect them. Pointers are copied at the moment of wiring, so moving a
// connecting block above the builder it reads from would compile and leave it with unset pointers.
// `scope` lives until the function returns and so spans the whole build.
MenuParts BuildMenu(engine::core::Engine& engine, const MenuLayoutOptions& options) {
    engine::core::Engine::BuildScope scope(engine);
    MenuParts parts;
    parts.look = BuildMenuLook(engine, /*showStadium=*/false);  // the Stadium screen shows it
    ui::Canvas& canvas = ui::build::CreateCanvas(engine, "MenuCanvas");
    foundation::UseScreenFit(canvas);
    parts.canvas = &canvas;
    // Drawn in this order: the screens' panels, then the bar over them.
    parts.team = BuildTeamScreen(engine, parts.look, canvas.Object());
    buildLeague(engine, canvas.Object(), parts);
    buildStadium(engine, canvas.Object(), parts);
    buildBar(canvas.Object(), parts);
    parts.feedback = &BuildMenuFeedback(engine, canvas.Object());
    // Both screens share one feedback object, and it can be assigned only now because the overlay
    // has to be created after their panels.
    parts.team.screen->feedback = parts.feedback;
    parts.stadium->feedback = parts.feedback;

    auto& guidanceObject = engine.CreateObject("MenuGuidance");
    // Collects hints from three builders: the Buy hint and bubble from the Team screen, the Play
    // hint from buildLeague and the tab hint from buildBar. It must therefore follow all of them.
    parts.guidance = guidanceObject.AddComponent<menu::MenuGuidance>();
    parts.guidance->teamScreen = parts.team.screen;
    parts.guidance->leagueScreen = parts.league;
    parts.guidance->buyHint = parts.team.buyHint;
    parts.guidance->buyBubble = parts.team.buyBubble;
    parts.guidance->leagueHint = parts.leagueHint;
    parts.guidance->playHint = parts.playHint;
    parts.settings = &menu::BuildSettings(canvas.Object());

    // Reads the Team panel, the League ranks and the Play button out of `parts`, so it has to come
    // after those screens are built.
    frameCameras(parts);

    auto& screens = engine.CreateObject("MenuScreens");
    parts.screens = screens.AddComponent<menu::MenuScreens>();
    parts.screens->stadium = parts.stadium;
    parts.screens->league = parts.league;
    parts.screens->team = parts.team.screen;

    auto& cameras = engine.CreateObject("MenuCameras");
    parts.cameras = cameras.AddComponent<menu::MenuCameraManager>();
    parts.cameras->normalCamera = parts.look.normalCamera;
    parts.cameras->leagueCamera = parts.look.leagueCamera;

    auto& keys = engine.CreateObject("MenuKeys");
    parts.keys = keys.AddComponent<menu::MenuKeys>();
    parts.keys->bar = parts.bar;
    parts.keys->stadiumTab = parts.stadiumTab;
    parts.keys->leagueTab = parts.leagueTab;
    parts.keys->teamTab = parts.teamTab;
    // Each screen gets one main button for the keys: the stadium upgrade here, Play for the League
    // and Buy for the Team. The ticket upgrade has no entry of its own.
    parts.keys->stadiumMain = parts.buyStadium->button.Get();
    parts.keys->leagueMain = parts.playButton;
    // The Team panel may lack a Buy button; `teamMain` then keeps its default, and the autopilot
    // below copies that same value.
    if (parts.team.panel && parts.team.panel->buyButton)
        parts.keys->teamMain = parts.team.panel->buyButton->button.Get();

    parts.confirm = BuildConfirmPanel(engine);
    // Shares the MenuKeys object with the key handler. The confirm panel is built just before,
    // because its pointer is copied here along with the settings panel.
    parts.backKey = keys.AddComponent<menu::MenuBackKey>();
    parts.backKey->bar = parts.bar;
    parts.backKey->teamTab = parts.teamTab;
    parts.backKey->confirm = parts.confirm.panel;
    parts.backKey->settings = parts.settings;
    parts.settings->bar = parts.bar;
    // Captures nothing, so it stays valid however long the back key keeps it.
    parts.backKey->onQuit = [] { engine::app::App::RequestQuit(); };

    // Created only on request, and parts.autopilot is assigned only in this block, so callers
    // should check it before use.
    if (options.autopilot) {
        auto& pilotObject = engine.CreateObject("MenuAutopilot");
        auto* pilot = pilotObject.AddComponent<autopilot::MenuAutopilot>();
        pilot->stadiumTab = parts.stadiumTab;
        pilot->leagueTab = parts.leagueTab;
        pilot->teamTab = parts.teamTab;
        // Takes the button already stored in the key handler, so this block has to stay below the
        // one that fills `teamMain`.
        pilot->buyPlayerButton = parts.keys->teamMain;
        pilot->buyStadiumButton = parts.buyStadium->button.Get();
        pilot->buyTicketsButton = parts.buyTickets->button.Get();
        pilot->stadiumPrice = parts.buyStadium->price.Get();
        pilot->ticketsPrice = parts.buyTickets->price.Get();
        pilot->playButton = parts.playButton;
        parts.autopilot = pilot;
    }

    auto& root = engine.CreateObject("MenuRoot");
    // The manager comes last because it ties together the bar, the screens and the cameras, which
    // must all exist by now.
    parts.manager = root.AddComponent<menu::MenuManager>();
    parts.manager->downButtons = parts.bar;
    parts.manager->screens = parts.screens;
    parts.manager->cameras = parts.cameras;
    return parts;
}

}  // namespace game::scenes
