/*
 * Builds the match's display in code on one canvas, and separately the camera's effects with their
 * confetti. Small helpers create styled panels, pictures, labels and ribbons; the build functions
 * place them and return the few pointers that BuildMatchHud then stores in GameplayUI. Pieces that
 * start hidden use one of two ways: the goal ribbons and the notice stay active at scale zero,
 * while the tutorial and the end panel are switched off. Code that shows a piece has to undo the
 * way that was used for it.
 */
#include "game/scenes/MatchUi.h"

#include <cstdlib>
#include <string>

#include "engine/fx/CameraNoise.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Tweener.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "game/art/HudArt.h"
#include "game/art/ParticleLooks.h"
#include "game/foundation/ScreenFit.h"
#include "game/match/hud/BallPointer.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"

namespace game::scenes {

namespace ui = engine::ui;
namespace build = engine::ui::build;
using engine::core::SceneObject;
using engine::render::BitmapPtr;
using glm::vec2;
using glm::vec4;

namespace {

constexpr vec4 kPanelDark{0.06f, 0.09f, 0.20f, 0.82f};
constexpr vec4 kClockBack{0.98f, 0.98f, 1.0f, 1.0f};
constexpr vec4 kClockText{0.10f, 0.14f, 0.30f, 1.0f};
constexpr vec4 kGold{1.0f, 0.80f, 0.16f, 1.0f};
constexpr vec4 kGoalRibbon{1.0f, 0.76f, 0.10f, 1.0f};
constexpr vec4 kConcedeRibbon{0.86f, 0.20f, 0.24f, 1.0f};
constexpr vec4 kContinueGreen{0.27f, 0.78f, 0.30f, 1.0f};
constexpr vec4 kRefreshBlue{0.20f, 0.52f, 0.95f, 1.0f};
constexpr vec4 kCard{0.98f, 0.97f, 0.94f, 1.0f};
constexpr vec4 kCardText{0.14f, 0.16f, 0.28f, 1.0f};

// One 128-pixel box with 48-pixel corners serves the rounded panels of any size. The slice border
// in panel() has to stay equal to that 48, or the corners would be cut in the wrong place.
const BitmapPtr& rounded() {
    static const BitmapPtr img = ui::sprites::RoundedBox(128, 128, 48);
    return img;
}

// A rounded panel (sliced) that takes no presses.
// The HUD's pictures, drawn once per run and shared by every match.
const BitmapPtr& art(int which) {
    // The first call draws all seven pictures at once; later calls only index the array. `which`
    // has to be one of the Art values.
    static const BitmapPtr images[] = {art::hud::RefreshArrow(128), art::hud::Star(96),
                                       art::hud::Star(128),         art::hud::Arrow(256, 96),
                                       art::hud::Hand(160),         art::hud::Sunburst(512, 14),
                                       art::hud::Coin(128)};
    return images[which];
}
// These are indexes into the array in art(), so both lists must keep the same order: kStarBig is 2
// and picks the 128-pixel star, kCoin is 6 and picks the last entry.
enum Art { kRefresh, kStarSmall, kStarBig, kArrow, kHand, kSunburst, kCoin };

// `corner` is the corner size wanted in layout units. The 48-pixel border is scaled by corner /
// 48, so 60 gives 1.25 and 30 gives 0.625, while the shared sprite stays the same. Presses are not
// taken, so a panel does not block what lies under it.
ui::Image& panel(SceneObject& parent, const std::string& name, const vec4& color, const vec2& size,
                 float corner = 48.0f) {
    ui::Image& img = build::CreateImage(parent, name, color, rounded(), size);
    img.type = ui::ImageType::Sliced;
    img.border = vec4(48.0f);
    img.borderScale = corner / 48.0f;
    img.raycastTarget = false;
    return img;
}

// The sprite may be null: the team banners and logos are created without one and only reserve
// their place. With preserveAspect on, `size` is the box the picture fits into, not necessarily
// its exact drawn size.
ui::Image& picture(SceneObject& parent, const std::string& name, BitmapPtr sprite, const vec2& size,
                   const vec4& color = vec4(1.0f)) {
    ui::Image& img = build::CreateImage(parent, name, color, std::move(sprite), size);
    img.raycastTarget = false;
    img.preserveAspect = true;
    return img;
}

// Best fit is switched on for every label made here, so a long text is fitted to `box`; callers
// turn it off where the given size must hold. An `outline` of 0 leaves the text without a rim, and
// the outline colour then has no effect.
ui::Label& label(SceneObject& parent, const std::string& name, const std::string& text, float size,
                 const vec2& box, const vec4& color = vec4(1.0f), float outline = 0.0f) {
    ui::Label& l = build::CreateLabel(parent, name, text, size, box);
    l.bold = true;
    l.color = color;
    l.outlineWidth = outline;
    l.outlineColor = vec4(0.0f, 0.0f, 0.0f, 0.55f);
    l.bestFit = true;
    return l;
}

// There is no null check, so `c` must sit on a UI object that has a RectTransform, as those made
// by the build helpers do.
ui::RectTransform& rectOf(engine::core::Component& c) {
    return *c.Object().GetComponent<ui::RectTransform>();
}

// A ribbon with a big caption: the goal banners and the result images.
SceneObject& ribbon(SceneObject& parent, const std::string& name, const std::string& caption,
                    const vec4& color, const vec2& size, float fontSize) {
    // The root is a bare rectangle without an image of its own. Returning it lets callers move,
    // scale or hide the shadow, face, shine and caption as one piece.
    ui::RectTransform& root = build::CreateRect(parent, name, size);
    // The shadow has the face's size and is lowered by 14 units, so only a strip along the bottom
    // shows.
    panel(root.Object(), "Shadow", vec4(0.0f, 0.0f, 0.0f, 0.30f), size, 60.0f)
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, -14.0f);
    panel(root.Object(), "Face", color, size, 60.0f);
    // A pale band over the upper half of the face. For a ribbon 240 high it is 91.2 high and
    // centred 52.8 above the middle, so it runs from 7.2 to 98.4 and stays inside the face's top
    // edge at 120.
    panel(root.Object(), "Shine", vec4(1.0f, 1.0f, 1.0f, 0.22f), vec2(size.x - 40.0f, size.y * 0.38f), 40.0f)
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, size.y * 0.22f);
    label(root.Object(), "Text", caption, fontSize, size - vec2(60.0f, 10.0f), vec4(1.0f), 6.0f);
    return root.Object();
}

// The last ten seconds read as a hurry: the digits turn red and the plate gives a beat each second.
class ClockHurry : public engine::core::Component {
public:
    engine::core::Ref<ui::Label> digits;
    static constexpr int kHurryFrom = 10;
    // Watches the label's text instead of a timer. Since it acts only when the text differs from
    // the last one seen, a value that stays up for many frames gives a single beat.
    void Update() override {
        auto* l = digits.Get();
        if (!l || l->text == _shown) return;
        _shown = l->text;
        // atoi reads the leading digits, so the label has to show plain seconds: "11" is still
        // calm, "10" starts the hurry. Text without digits reads as 0, which is why an empty label
        // is ruled out separately.
        const int seconds = std::atoi(_shown.c_str());
        const bool hurry = seconds <= kHurryFrom && !_shown.empty();
        // The colour is set on both branches, so the digits go dark again if the clock returns to
        // a value above ten.
        l->color = hurry ? kHurryText : kClockText;
        if (hurry) {
            // A beat that is still running is stopped first, so two tweens never pull on the same
            // scale. The plate then jumps to 112% and settles back in 0.3 seconds, well before the
            // next second is shown.
            engine::fx::tween::Kill(Object());
            Object().GetTransform().SetLocalScale(glm::vec3(1.12f));
            engine::fx::tween::Scale(Object(), glm::vec3(1.0f), 0.3f);
        }
    }

private:
    static constexpr vec4 kHurryText{0.90f, 0.16f, 0.18f, 1.0f};
    std::string _shown;
};

// The parts of the score bar that BuildMatchHud passes on to GameplayUI; the plates and the unit
// caption stay as they are built.
struct TopBar {
    ui::Image* playerBanner = nullptr;
    ui::Image* opponentBanner = nullptr;
    ui::Label* playerScore = nullptr;
    ui::Label* opponentScore = nullptr;
    ui::Label* clock = nullptr;
};

TopBar buildTopBar(SceneObject& canvas) {
    TopBar bar;
    ui::Image& back = panel(canvas, "ScoreBar", kPanelDark, vec2(900.0f, 210.0f), 60.0f);
    auto& r = rectOf(back);
    // Anchor and pivot both sit at the top centre, so the bar hangs 36 units below the canvas's
    // top edge and, being 210 high, ends at 246.
    r.anchorMin = r.anchorMax = vec2(0.5f, 1.0f);
    r.pivot = vec2(0.5f, 1.0f);
    r.anchoredPosition = vec2(0.0f, -36.0f);
    SceneObject& o = back.Object();

    // The bar is mirrored around the clock: scores 195 and banners 355 from the middle. The gaps
    // are 5 units each way: the clock ends at 115, a score spans 120 to 270 and a banner starts at
    // 275.
    bar.playerBanner = &picture(o, "PlayerBanner", nullptr, vec2(160.0f));
    rectOf(*bar.playerBanner).anchoredPosition = vec2(-355.0f, 0.0f);
    bar.playerScore = &label(o, "PlayerScore", "0", 120.0f, vec2(150.0f, 150.0f), vec4(1.0f), 5.0f);
    rectOf(*bar.playerScore).anchoredPosition = vec2(-195.0f, 0.0f);

    ui::Image& clockBack = panel(o, "ClockBack", kClockBack, vec2(230.0f, 170.0f), 44.0f);
    bar.clock = &label(clockBack.Object(), "Time", "60", 112.0f, vec2(210.0f, 150.0f), kClockText);
    // 12 dp, the smallest text (3 layout units to the dp).
    ui::Label& secs = label(clockBack.Object(), "Unit", "SEC", 36.0f, vec2(120.0f, 42.0f), kClockText);
    rectOf(secs).anchoredPosition = vec2(0.0f, -66.0f);
    // Keeps the caption at exactly 36; fitting could otherwise shrink it below the smallest
    // readable size.
    secs.bestFit = false;
    // The component sits on the plate, not on the digits, so the beat scales plate, digits and
    // caption together.
    clockBack.Object().AddComponent<ClockHurry>()->digits = bar.clock;

    bar.opponentScore = &label(o, "OpponentScore", "0", 120.0f, vec2(150.0f, 150.0f), vec4(1.0f), 5.0f);
    rectOf(*bar.opponentScore).anchoredPosition = vec2(195.0f, 0.0f);
    bar.opponentBanner = &picture(o, "OpponentBanner", nullptr, vec2(160.0f));
    rectOf(*bar.opponentBanner).anchoredPosition = vec2(355.0f, 0.0f);
    return bar;
}

ui::Button& buildRefresh(SceneObject& canvas, match::GameplayUI& hud) {
    ui::Button& b = build::CreateButton(canvas, "RefreshButton", "", kRefreshBlue, vec2(150.0f, 150.0f));
    auto& r = rectOf(b);
    r.anchorMin = r.anchorMax = vec2(1.0f, 1.0f);
    r.pivot = vec2(1.0f, 1.0f);
    // Hangs from the top right corner. The 272 units down clear the score bar, which ends at 246,
    // and leave a gap of 26.
    r.anchoredPosition = vec2(-36.0f, -272.0f);
    picture(b.Object(), "Icon", art(kRefresh), vec2(104.0f))
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, 6.0f);
    // The handler keeps a Ref rather than the reference it was given, so a press after the HUD has
    // gone does nothing.
    engine::core::Ref<match::GameplayUI> target(&hud);
    b.onClick = [target] {
        if (auto* h = target.Get()) h->Refresh_Button();
    };
    return b;
}

match::GameResultText& buildGoalBanners(SceneObject& canvas) {
    ui::RectTransform& root = build::CreateRect(canvas, "GoalBanners", vec2(900.0f, 260.0f));
    root.anchoredPosition = vec2(0.0f, 260.0f);
    auto* text = root.Object().AddComponent<match::GameResultText>();
    SceneObject& mine =
        ribbon(root.Object(), "PlayerGoal", "GOAL!", kGoalRibbon, vec2(820.0f, 240.0f), 170.0f);
    picture(mine, "StarLeft", art(kStarSmall), vec2(110.0f), vec4(1.0f, 1.0f, 1.0f, 0.95f))
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(-350.0f, 110.0f);
    picture(mine, "StarRight", art(kStarSmall), vec2(90.0f), vec4(1.0f, 1.0f, 1.0f, 0.95f))
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(360.0f, -100.0f);
    SceneObject& theirs =
        ribbon(root.Object(), "OpponentGoal", "THEY SCORE", kConcedeRibbon, vec2(820.0f, 200.0f), 110.0f);
    // Both ribbons stay active but have no size, so showing one means scaling it up; activating it
    // would change nothing.
    mine.GetTransform().SetLocalScale(glm::vec3(0.0f));
    theirs.GetTransform().SetLocalScale(glm::vec3(0.0f));
    text->playerScoreText = &mine;
    text->opponentScoreText = &theirs;
    return *text;
}

// The call under the score bar: a coloured pill with a white word, hidden at scale zero.
struct Notice {
    // Scaling the root shows or hides the whole pill, while face and text are kept apart so that
    // colour and wording can change from call to call.
    SceneObject* root = nullptr;
    ui::Label* text = nullptr;
    ui::Image* face = nullptr;
};

Notice buildNotice(SceneObject& canvas) {
    const vec2 size(600.0f, 130.0f);
    ui::RectTransform& root = build::CreateRect(canvas, "Notice", size);
    // Tied to the top edge like the score bar, so the distance between the two is the same on
    // screens of any height.
    root.anchorMin = root.anchorMax = vec2(0.5f, 1.0f);
    root.anchoredPosition = vec2(0.0f, -330.0f);
    panel(root.Object(), "Shadow", vec4(0.0f, 0.0f, 0.0f, 0.30f), size, 64.0f)
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, -10.0f);
    Notice n;
    n.face = &panel(root.Object(), "Face", kGoalRibbon, size, 64.0f);
    panel(root.Object(), "Shine", vec4(1.0f, 1.0f, 1.0f, 0.22f), vec2(size.x - 50.0f, size.y * 0.36f), 30.0f)
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, size.y * 0.22f);
    n.text = &label(root.Object(), "Text", "", 86.0f, size - vec2(60.0f, 14.0f), vec4(1.0f), 5.0f);
    n.root = &root.Object();
    n.root->GetTransform().SetLocalScale(glm::vec3(0.0f));
    return n;
}

// The arrow at the screen's edge toward a ball the camera does not show: gold, with a dark
// outline so it reads over grass, stands and sky alike.
void buildBallPointer(SceneObject& canvas) {
    ui::RectTransform& root = build::CreateRect(canvas, "BallPointer", vec2(150.0f, 90.0f));
    // With the anchor in the bottom left corner, anchoredPosition counts from that corner of the
    // canvas, and the centred pivot puts the arrow's middle on that point and makes it turn about
    // its own centre.
    root.anchorMin = root.anchorMax = vec2(0.0f, 0.0f);
    root.pivot = vec2(0.5f);
    // The same arrow, drawn darker and larger behind the gold one, leaves the rim.
    picture(root.Object(), "Outline", art(kArrow), vec2(170.0f, 104.0f), vec4(0.05f, 0.07f, 0.15f, 0.85f));
    picture(root.Object(), "Face", art(kArrow), vec2(150.0f, 90.0f), kGold);
    // Placed on the canvas rather than on the arrow, so the arrow can be hidden without switching
    // off the component that steers it.
    auto* pointer = canvas.AddComponent<match::BallPointer>();
    pointer->arrow = &root;
}

// Moves the hand along the drag it teaches, over and over.
class HandDrag : public engine::core::Component {
public:
    vec2 from{0.0f};
    vec2 to{0.0f};
    float seconds = 1.2f;
    // The three fields are read once, here, so they have to be set before Start runs;
    // buildTutorial sets the two ends right after adding the component. The hand is put at `from`
    // first because the tween starts from where it stands, and a loop count of -1 means no end.
    void Start() override {
        auto* r = Object().GetComponent<ui::RectTransform>();
        r->anchoredPosition = from;
        engine::fx::tween::MoveAnchored(*r, to, seconds).SetLoops(-1);
    }
};

SceneObject& buildTutorial(SceneObject& canvas) {
    // Under the score bar, over the far stands: the player's own half, where the team stands and
    // the finger goes, stays clear.
    ui::Image& back = panel(canvas, "TutorialPanel", kPanelDark, vec2(700.0f, 270.0f), 50.0f);
    auto& r = rectOf(back);
    r.anchorMin = r.anchorMax = vec2(0.5f, 1.0f);
    r.anchoredPosition = vec2(-10.0f, -420.0f);
    SceneObject& o = back.Object();
    ui::Label& title = label(o, "Title", "DRAG TO MOVE YOUR TEAM", 54.0f, vec2(640.0f, 70.0f), kGold, 3.0f);
    rectOf(title).anchoredPosition = vec2(0.0f, 88.0f);
    ui::Label& line = label(o, "Hint", "Push the ball into their goal!", 42.0f, vec2(640.0f, 56.0f));
    rectOf(line).anchoredPosition = vec2(0.0f, 30.0f);
    ui::Image& arrow = picture(o, "Arrow", art(kArrow), vec2(300.0f, 90.0f), vec4(1.0f, 1.0f, 1.0f, 0.5f));
    rectOf(arrow).anchoredPosition = vec2(0.0f, -62.0f);
    ui::Image& hand = picture(o, "Hand", art(kHand), vec2(130.0f));
    auto* drag = hand.Object().AddComponent<HandDrag>();
    // The sweep of 150 to either side covers the full 300-unit width of the arrow, and runs 30
    // units below the arrow's middle so the hand does not hide it.
    drag->from = vec2(-150.0f, -92.0f);
    drag->to = vec2(150.0f, -92.0f);
    // Grows from half size when shown.
    o.GetTransform().SetLocalScale(glm::vec3(0.5f));
    // Showing the panel takes both steps: switching it on and bringing its scale from 0.5 to 1.
    o.SetActive(false);
    return o;
}

match::EndScreenPanel& buildEndPanel(SceneObject& canvas) {
    ui::RectTransform& root = build::CreateRect(canvas, "EndPanel");
    root.Stretch();
    // Lets the tint reach the true edges of the screen instead of stopping at the safe area.
    root.ignoreSafeArea = true;
    auto* panelComp = root.Object().AddComponent<match::EndScreenPanel>();
    SceneObject& o = root.Object();

    // The tinted background takes every press that misses the button: the pitch is over.
    ui::Image& bg = build::CreateImage(o, "Background", vec4(1.0f));
    bg.Object().GetComponent<ui::RectTransform>()->Stretch();
    ui::Image& dim = build::CreateImage(o, "Shade", vec4(0.0f, 0.0f, 0.0f, 0.25f));
    dim.Object().GetComponent<ui::RectTransform>()->Stretch();
    // The shade covers the whole screen too, so it must let presses through to the background
    // behind it.
    dim.raycastTarget = false;

    ui::Image& burst = picture(o, "Effect", art(kSunburst), vec2(1300.0f), vec4(1.0f, 0.88f, 0.45f, 0.85f));
    rectOf(burst).anchoredPosition = vec2(0.0f, 470.0f);
    burst.Object().SetActive(false);

    SceneObject& win = ribbon(o, "WinImage", "VICTORY!", kGoalRibbon, vec2(800.0f, 230.0f), 150.0f);
    SceneObject& lose =
        ribbon(o, "LoseImage", "DEFEAT", vec4(0.55f, 0.58f, 0.66f, 1.0f), vec2(740.0f, 210.0f), 140.0f);
    SceneObject& draw =
        ribbon(o, "DrawImage", "DRAW", vec4(0.25f, 0.62f, 0.92f, 1.0f), vec2(640.0f, 210.0f), 140.0f);
    // The three results share one spot, the centre of the burst, and all are left switched on
    // here. EndScreenPanel receives a pointer to each, so that one can be shown without the
    // others.
    for (SceneObject* s : {&win, &lose, &draw})
        s->GetComponent<ui::RectTransform>()->anchoredPosition = vec2(0.0f, 470.0f);
    picture(win, "Star", art(kStarBig), vec2(150.0f), kGold)
        .Object()
        .GetComponent<ui::RectTransform>()
        ->anchoredPosition = vec2(0.0f, 170.0f);

    // The table: both banners with their scores and the coins won.
    ui::Image& table = panel(o, "Table", kCard, vec2(880.0f, 640.0f), 64.0f);
    // Centred 20 below the middle and 640 high, the table spans 300 down to -340, clear of the
    // tallest result ribbon, whose lower edge is at 355.
    rectOf(table).anchoredPosition = vec2(0.0f, -20.0f);
    SceneObject& t = table.Object();
    ui::Image& oneLogo = picture(t, "PlayerOneLogo", nullptr, vec2(210.0f));
    rectOf(oneLogo).anchoredPosition = vec2(-270.0f, 130.0f);
    ui::Image& twoLogo = picture(t, "PlayerTwoLogo", nullptr, vec2(210.0f));
    rectOf(twoLogo).anchoredPosition = vec2(270.0f, 130.0f);
    ui::Label& oneScore = label(t, "PlayerOneScore", "0", 150.0f, vec2(160.0f, 170.0f), kCardText);
    rectOf(oneScore).anchoredPosition = vec2(-95.0f, 130.0f);
    ui::Label& dash = label(t, "Dash", "-", 130.0f, vec2(60.0f, 170.0f), kCardText);
    rectOf(dash).anchoredPosition = vec2(0.0f, 135.0f);
    ui::Label& twoScore = label(t, "PlayerTwoScore", "0", 150.0f, vec2(160.0f, 170.0f), kCardText);
    rectOf(twoScore).anchoredPosition = vec2(95.0f, 130.0f);

    ui::Image& coinsBack =
        panel(t, "CoinsBack", vec4(0.12f, 0.15f, 0.30f, 1.0f), vec2(620.0f, 170.0f), 52.0f);
    rectOf(coinsBack).anchoredPosition = vec2(0.0f, -150.0f);
    ui::Image& coin = picture(coinsBack.Object(), "Coin", art(kCoin), vec2(130.0f));
    rectOf(coin).anchoredPosition = vec2(-210.0f, 0.0f);
    ui::Label& coins = label(coinsBack.Object(), "Coins", "0", 100.0f, vec2(380.0f, 140.0f), kGold, 4.0f);
    // Left alignment keeps the first digit beside the coin however long the amount gets. The box
    // starts at 70 - 190 = -120, and the coin's box ends at -145.
    coins.alignment = engine::render::TextAlign::Left;
    rectOf(coins).anchoredPosition = vec2(70.0f, 0.0f);
    ui::Label& fullCoins = label(t, "CoinsFull", "", 38.0f, vec2(620.0f, 50.0f), kCardText);
    rectOf(fullCoins).anchoredPosition = vec2(0.0f, -268.0f);
    ui::Label& reward = label(t, "RewardCaption", "REWARD", 44.0f, vec2(400.0f, 56.0f), kCardText);
    rectOf(reward).anchoredPosition = vec2(0.0f, -30.0f);
    reward.bestFit = false;

    // A win's step up the league, between the table and Continue.
    ui::Image& step = panel(o, "LeagueStep", vec4(0.12f, 0.15f, 0.30f, 0.92f), vec2(600.0f, 104.0f), 52.0f);
    // Fits the gap between its neighbours: the strip spans -350 to -454, the table ends at -340
    // and the Continue button starts at -465. Changing the height or place of one of them means
    // checking the other two.
    rectOf(step).anchoredPosition = vec2(0.0f, -402.0f);
    ui::Label& stepText =
        label(step.Object(), "Text", "LEAGUE 1 \u2192 2", 62.0f, vec2(560.0f, 90.0f), kGold, 3.0f);
    // Switched off separately from the panel, so opening the panel does not show it; a win has to
    // switch it on.
    step.Object().SetActive(false);

    ui::Button& cont =
        build::CreateButton(o, "ContinueButton", "CONTINUE", kContinueGreen, vec2(640.0f, 190.0f));
    rectOf(cont).anchoredPosition = vec2(0.0f, -560.0f);
    // As with the refresh button, the handler checks a Ref, so a late press finds null instead of
    // a removed panel.
    engine::core::Ref<match::EndScreenPanel> target(panelComp);
    cont.onClick = [target] {
        if (auto* p = target.Get()) p->Continue_Button();
    };

    panelComp->effect = &burst.Object();
    panelComp->coinsText = &coins;
    panelComp->coinsFullText = &fullCoins;
    panelComp->leagueStep = &step.Object();
    panelComp->leagueStepText = &stepText;
    panelComp->playerOneScore = &oneScore;
    panelComp->playerTwoScore = &twoScore;
    panelComp->playerOneLogo = &oneLogo;
    panelComp->playerTwoLogo = &twoLogo;
    panelComp->winImage = &win;
    panelComp->loseImage = &lose;
    panelComp->drawImage = &draw;
    panelComp->tablePanel = &rectOf(table);
    panelComp->continueButton = &rectOf(cont);
    // The image starts out white, so whatever tint is set on it shows unchanged.
    panelComp->backgroundColor = &bg;
    // Activating this root shows the panel again except for the burst and the league step, which
    // were switched off on their own and need their own call.
    o.SetActive(false);
    return *panelComp;
}

}  // namespace

match::GameplayUI& BuildMatchHud(engine::core::Engine& engine) {
    ui::Canvas& canvas = build::CreateCanvas(engine, "MatchHud", kMatchHudSortOrder);
    foundation::UseScreenFit(canvas);
    SceneObject& c = canvas.Object();
    // Added before the pieces exist because the refresh button's handler needs it. Its own
    // pointers are filled in further down, once everything has been built.
    auto* hud = c.AddComponent<match::GameplayUI>();
    const TopBar bar = buildTopBar(c);
    buildRefresh(c, *hud);
    match::GameResultText& banners = buildGoalBanners(c);
    const Notice notice = buildNotice(c);
    buildBallPointer(c);
    SceneObject& tutorial = buildTutorial(c);
    // Built last so that it comes after the other HUD pieces on the canvas and covers them when
    // shown.
    match::EndScreenPanel& end = buildEndPanel(c);

    hud->resultText = &banners;
    hud->playerImage = bar.playerBanner;
    hud->opponentImage = bar.opponentBanner;
    hud->playerScore = bar.playerScore;
    hud->opponentScore = bar.opponentScore;
    hud->timeText = bar.clock;
    hud->endGamePanel = &end;
    hud->tutorialPanel = &tutorial;
    hud->notice = notice.root;
    hud->noticeText = notice.text;
    hud->noticeFace = notice.face;
    return *hud;
}

// Call it once per camera: each call adds another set of components and another Confetti object.
match::CameraEffects& AddCameraEffects(SceneObject& cameraRig) {
    auto& engine = cameraRig.GetEngine();
    // The virtual camera and the noise share the object with CameraEffects, which is handed only
    // the confetti here and gets no pointer to these two.
    cameraRig.AddComponent<engine::fx::VirtualCamera>();
    cameraRig.AddComponent<engine::fx::CameraNoise>();
    auto* effects = cameraRig.AddComponent<match::CameraEffects>();

    // Over the middle of the pitch, firing up so the paper rains down in front of the camera.
    SceneObject& confetti = engine.CreateObject("Confetti");
    confetti.GetTransform().SetPosition(glm::vec3(0.0f, 1.0f, -6.0f));
    auto* fx = confetti.AddComponent<engine::fx::ParticleSystem>();
    fx->settings = art::particles::Confetti();
    effects->confettiEffect = fx;
    return *effects;
}

}  // namespace game::scenes
