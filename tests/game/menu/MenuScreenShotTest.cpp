// The League and Stadium screens and the bar drawn for real (offscreen GL), checked at the places a
// player looks. PITCHBLOCK_TEST_DUMP=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMetrics.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/NumberText.h"
#include "game/menu/LeagueRanks.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/MenuDownButtons.h"
#include "game/menu/MenuFeedback.h"
#include "game/menu/MenuGuidance.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/GameData.h"
#include "game/progress/UserStats.h"
#include "game/scenes/MenuFootballer.h"
#include "support/MenuSceneTest.h"
#include "support/OffscreenView.h"

namespace {

using namespace engine;
using game::progress::UserStats;

// Draws the menu into a bitmap and judges it by the colours found where the layout says each thing
// is. A test sets the record, starts the menu, steps or taps to the moment it wants and takes a
// shot; the helpers then sample single pixels or count the matching ones inside an element's
// screen rectangle. Rectangles and bitmap share one pixel grid with y growing downwards, so a
// smaller y is higher on the screen. Effects are checked by comparing a shot taken midway with one
// taken after they have ended.
class MenuScreenShotTest : public testing_support::OffscreenShotTest<menu_test::MenuSceneTest> {
protected:
    // The picture is 540 by 960, half the reference size, which is why the height checks divide by
    // 0.5: 140 reference pixels are 70 pixels in the bitmap.
    MenuScreenShotTest() : OffscreenShotTest(540, 960, 1024) {}
    static glm::vec3 pixel(const render::Bitmap& img, glm::vec2 p) {
        return testing_support::PixelAt(img, p);
    }
    // Needs a RectTransform on the component's own object; the result is in bitmap pixels and can
    // be sampled directly.
    static ui::ScreenRect rectOf(const core::Component& c) {
        return c.Object().GetComponent<ui::RectTransform>()->GetScreenRect();
    }
    static bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 0.12f) {
        return testing_support::Near(a, b, tolerance);
    }
    // A button's face colour, sampled inside its left edge clear of the caption.
    static glm::vec3 face(const render::Bitmap& img, const core::Component& button) {
        const ui::ScreenRect r = rectOf(button);
        return pixel(img, {r.min.x + 14.0f, r.Center().y});
    }
    // Tests for a lack of hue, not for brightness, so white and black pass as well. Use it where
    // the other possible colour is a strong one, such as the green of a Buy that can be pressed.
    static bool greyish(const glm::vec3& c) {
        return std::abs(c.r - c.g) < 0.08f && std::abs(c.g - c.b) < 0.1f;
    }

    // Pixels of `rect` (shrunk by `inset`) that `match` accepts, every 2 pixels.
    template <class Match>
    static int countIn(const render::Bitmap& img, const ui::ScreenRect& rect, Match match,
                       float inset = 0.0f) {
        // One hit stands for a 2 by 2 block, so a threshold of 40 hits means about 160 pixels. A
        // rectangle that the inset shrinks to nothing gives 0.
        int n = 0;
        for (float y = rect.min.y + inset; y < rect.max.y - inset; y += 2.0f)
            for (float x = rect.min.x + inset; x < rect.max.x - inset; x += 2.0f)
                if (match(pixel(img, {x, y}))) ++n;
        return n;
    }
    static bool skin(const glm::vec3& c) {  // the pointing hand
        return c.r > 0.9f && c.g > 0.72f && c.g < 0.92f && c.b > 0.55f && c.b < 0.82f;
    }
    static ui::ScreenRect rectOf(const core::SceneObject& o) {
        return o.GetComponent<ui::RectTransform>()->GetScreenRect();
    }
    // Fills the record, so it is called before StartMenu. A full board puts a level-1 footballer
    // on every allowed coordinate and leaves no free stand; otherwise two level-2 footballers
    // stand side by side in row 2, columns 4 and 5, ready to merge.
    void setTeam(int coins, bool fullBoard) {
        auto& team = *UserStats::Instance().TeamStats->PlayerFormation;
        team.clear();
        if (fullBoard) {
            game::progress::GameData data;
            // Coordinates are x for the column and y for the row, while MakeSlot wants the row
            // first, hence the swap.
            for (const auto& c : data.AllowedCoordinates())
                team.push_back(game::progress::MakeSlot(1, static_cast<int>(c.y), static_cast<int>(c.x)));
        } else {
            team.push_back(game::progress::MakeSlot(2, 2, 4));
            team.push_back(game::progress::MakeSlot(2, 2, 5));
        }
        UserStats::Instance().Coins = coins;
    }
};

TEST_F(MenuScreenShotTest, LeagueShowsTheOpponentOnTheFarHalfTheTableAndAnOrangePlay) {
    UserStats::Instance().Level = 8;
    StartMenu();
    Tap(*parts.leagueTab);
    Steps(10);
    const render::Bitmap img = Shot("LeagueScreen");

    const glm::vec3 play = face(img, *parts.playButton);
    EXPECT_GT(play.r, 0.8f);
    EXPECT_GT(play.r, play.g + 0.2f);
    EXPECT_GT(play.g, play.b + 0.2f) << "orange";
    EXPECT_GE(rectOf(*parts.playButton).Size().y / 0.5f, 140.0f) << "at least 140 reference pixels high";

    // The opponent's figures stand on screen, badges in their level's colour.
    const auto* cam = render::Camera::Main();
    // The points below are projected with the main camera, so the test stops here if the League
    // tab has not made its own camera the main one.
    ASSERT_EQ(cam, parts.look.leagueCamera->GetComponent<render::Camera>());
    const auto& colors = game::scenes::LevelBadgeColors();
    int figures = 0, badges = 0;
    for (const auto& ref : parts.leagueBoard->stands) {
        auto* f = ref->Player();
        if (!f) continue;
        ++figures;
        // The badge hangs at the figure's position plus its canvas's world offset. Projecting that
        // point into the 540 by 960 picture gives the pixel where the badge is drawn.
        const glm::vec3 at3 = cam->WorldToScreenPoint(
            f->GetTransform().Position() + f->ui->Object().GetComponent<ui::Canvas>()->worldOffset,
            {540.0f, 960.0f});
        const glm::vec2 at(at3);
        EXPECT_GT(at.y, rectOf(*parts.leaguePanel->ranksPanel).max.y) << "below the table";
        EXPECT_LT(at.y, rectOf(*parts.playButton).min.y) << "above Play";
        // Levels count from 1 and the colours from 0.
        const glm::vec3 want(colors[static_cast<std::size_t>(f->Level() - 1)]);
        // Sampled 10 pixels to either side of the badge's centre, where the level's digit stands;
        // one matching side is enough.
        if (near(pixel(img, at + glm::vec2(-10, 0)), want) || near(pixel(img, at + glm::vec2(10, 0)), want))
            ++badges;
    }
    EXPECT_EQ(figures, 4);
    // One of the four badges may miss its colour at the sampled points without failing the test.
    EXPECT_GE(badges, 3);

    // The table: three team rows and the player's row, each with its banner drawn (not the row's colour).
    auto* ranks = parts.leaguePanel->ranksPanel.Get();
    for (const auto* row :
         {ranks->firstRow.Get(), ranks->secondRow.Get(), ranks->thirdRow.Get(), ranks->playerRank.Get()}) {
        // The row's own colour is taken 8 pixels inside its right edge. A banner that was not
        // drawn would show that same colour at its centre.
        const ui::ScreenRect banner = rectOf(*row->teamBanner);
        const ui::ScreenRect back = rectOf(*row);
        EXPECT_FALSE(
            near(pixel(img, banner.Center()), pixel(img, {back.max.x - 8.0f, back.Center().y}), 0.05f));
    }
    const glm::vec3 you =
        pixel(img, {rectOf(*ranks->playerRank).max.x - 200.0f, rectOf(*ranks->playerRank).Center().y});
    EXPECT_GT(you.b, you.r + 0.3f) << "the player's row is blue";
}

TEST_F(MenuScreenShotTest, StadiumShowsCoinsLevelsAndGreysTheUpgradeItCannotAfford) {
    UserStats::Instance().Coins = 3000;
    UserStats::Instance().StadiumLevel = 3;  // next: 5000
    UserStats::Instance().TicketsLevel = 2;  // next: 300
    StartMenu();
    Tap(*parts.stadiumTab);
    Steps(10);
    const render::Bitmap img = Shot("StadiumScreen");
    EXPECT_EQ(parts.buyStadium->price->text, "5000");
    EXPECT_EQ(parts.buyTickets->price->text, "300");
    // The two buttons are checked against the same 3000 coins: 5000 is out of reach and 300 is
    // not, so one picture shows both states.
    EXPECT_TRUE(greyish(face(img, *parts.buyStadium))) << "5000 is more than 3000 coins";
    const glm::vec3 tickets = face(img, *parts.buyTickets);
    EXPECT_GT(tickets.g, tickets.r + 0.2f);
    EXPECT_GT(tickets.g, tickets.b + 0.2f) << "green: affordable";
    for (const auto* b : {parts.buyStadium, parts.buyTickets})
        EXPECT_GE(rectOf(*b).Size().y / 0.5f, 140.0f) << "at least 140 reference pixels high";
    EXPECT_EQ(parts.stadiumPanel->coinsText->text, "3000");
    EXPECT_EQ(parts.stadiumPanel->stadiumLevel->text, "3");
    EXPECT_EQ(parts.stadiumPanel->ticketsLevel->text, "2");
    // The third stadium model is the one shown.
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 3);
    EXPECT_TRUE(parts.look.stadiumModels->Shown()->ActiveSelf());
    // The bar: Stadium is the tinted tab now; its mark is gone, League's red mark still shows.
    const glm::vec3 selected =
        pixel(img, rectOf(*parts.bar->stadiumButton).Center() + glm::vec2(-60.0f, 26.0f));
    EXPECT_TRUE(near(selected, glm::vec3(1.0f, 253.0f / 255.0f, 215.0f / 255.0f), 0.08f));
    const glm::vec3 mark =
        pixel(img, rectOf(*parts.bar->leagueButtonInfoImage->GetComponent<ui::Image>()).Center() +
                       glm::vec2(-8.0f, 8.0f));
    EXPECT_GT(mark.r, 0.8f);
    EXPECT_LT(mark.g, 0.35f) << "red";
}

// The first fields after the name set up the record and the store; the rest say what the picture
// must show. A null reason also means that the Buy button must not be grey.
struct GuidanceShot {
    const char* what;
    int coins;
    bool fullBoard;
    bool teamChanged;
    bool handAtBuy, bubble, handAtLeague;
    const char* reason;  // null: none
};

// GoogleTest finds this by argument type and prints the row's name in a failure message instead of
// the struct's raw bytes.
void PrintTo(const GuidanceShot& c, std::ostream* os) { *os << c.what; }

class GuidanceShotTest : public MenuScreenShotTest, public ::testing::WithParamInterface<GuidanceShot> {};

TEST_P(GuidanceShotTest, AHandShowsWhereToGoAndAGreyBuySaysWhy) {
    const GuidanceShot c = GetParam();
    // Stored before the menu starts, and written for both values so that a row does not depend on
    // a default.
    Store().SetInt("TeamChangedSinceMatch", c.teamChanged ? 1 : 0);
    setTeam(c.coins, c.fullBoard);
    StartMenu();
    Steps(20);
    const render::Bitmap img = Shot(std::string("Guidance_") + c.what);
    auto* buy = parts.team.panel->buyButton.Get();
    // Compares "enough skin colour found" with the expected flag, so one line covers both the
    // shown and the hidden hand. The rectangle is read even when the hand is hidden, and must then
    // hold almost no such pixels.
    EXPECT_EQ(countIn(img, rectOf(*parts.team.buyHint), skin) > 40, c.handAtBuy) << "the hand at Buy";
    EXPECT_EQ(countIn(img, rectOf(*parts.leagueHint), skin) > 40, c.handAtLeague) << "the hand at League";
    const ui::ScreenRect bubble = rectOf(*parts.team.buyBubble);
    // A sum above 2.7 means the three channels average over 0.9, which is near white. The inset of
    // 6 keeps the bubble's border out of the count.
    const int white = countIn(
        img, bubble, [](const glm::vec3& p) { return p.r + p.g + p.b > 2.7f; }, 6.0f);
    EXPECT_EQ(white > 200, c.bubble) << "the white bubble over Buy";
    EXPECT_EQ(greyish(face(img, *buy)), c.reason != nullptr);
    if (c.reason) {
        EXPECT_EQ(parts.team.panel->buyReasonText->text, c.reason);
        const ui::ScreenRect tag = rectOf(*parts.team.panel->buyReason);
        // With y growing downwards, the tag's bottom edge may reach less than 4 pixels below the
        // button's top edge.
        EXPECT_LT(tag.max.y, rectOf(*buy).min.y + 4.0f) << "over the button's top edge";
        // Taken 16 pixels inside the tag's left edge to hit the plate and not a letter.
        const glm::vec3 plate = pixel(img, {tag.min.x + 16.0f, tag.Center().y});
        EXPECT_LT(plate.r + plate.g + plate.b, 1.0f) << "a dark tag";
        const int letters = countIn(
            img, tag, [](const glm::vec3& p) { return p.r > 0.85f && p.g > 0.6f && p.b > 0.55f; }, 6.0f);
        EXPECT_GT(letters, 30) << "light letters on it";
    } else {
        EXPECT_FALSE(parts.team.panel->buyReason->ActiveSelf());
    }
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuidanceShotTest,
    ::testing::Values(
        // The first visit after the tutorial's pay: the hand and the bubble at a green Buy.
        GuidanceShot{"FirstAffordableVisit", 200, false, false, true, true, false, nullptr},
        // No coins: no hand, the reason over the grey button.
        GuidanceShot{"NoCoins", 0, false, false, false, false, false, "NOT ENOUGH COINS"},
        // No free stand, whatever the coins.
        GuidanceShot{"BoardFull", 5000, true, false, false, false, false, "BOARD FULL"},
        // The team changed since its last match: the hand on the League tab.
        GuidanceShot{"TeamChanged", 0, false, true, false, false, true, "NOT ENOUGH COINS"}),
    [](const ::testing::TestParamInfo<GuidanceShot>& row) { return std::string(row.param.what); });

// Takes one picture shortly after the two copies meet and one when the effect is over. The second
// serves as the plain background, so the test needs no fixed colours for the board.
TEST_F(MenuScreenShotTest, AMergeBurstsInTheNewLevelsColourMidwayAndClearsAfter) {
    setTeam(0, false);
    StartMenu();
    Steps(10);
    DragCell(4, 2, 5, 2);
    auto* merged = parts.team.board->GetStand({5.0f, 2.0f})->Player();
    ASSERT_NE(merged, nullptr);
    // The flight time brings the copies together; the extra 0.15 seconds let the sparks spread out
    // beyond the figure while they are still bright.
    Advance(parts.feedback->flySeconds + 0.15f);
    const render::Bitmap mid = Shot("MergeBurstMidway");
    Advance(1.5f);
    const render::Bitmap after = Shot("MergeBurstAfter");
    // Around the meeting point, above the stand: the burst's level-3 blue, well beyond the badge's.
    const glm::vec2 size(Eng().Service<render::FrameDrawing>().drawableSize);
    // The world position is read from the stand, which keeps still, and raised by 0.8 to the
    // height where the burst happens.
    const glm::vec3 meet = merged->Stand()->GetTransform().Position() + glm::vec3(0.0f, 0.8f, 0.0f);
    const glm::vec2 c(render::Camera::Main()->WorldToScreenPoint(meet, size));
    // A square of 240 by 240 pixels around the projected point.
    const ui::ScreenRect around{c - glm::vec2(120.0f), c + glm::vec2(120.0f)};
    // Leave out the figure and its badge (blue kit, level-3 blue disc, both popping): only what flies
    // around them, where the picture after the burst shows the plain board.
    const ui::ScreenRect figure{c - glm::vec2(28.0f, 50.0f), c + glm::vec2(28.0f, 34.0f)};
    const glm::vec3 blue(game::scenes::LevelBadgeColors()[2]);
    int sparks = 0, flash = 0;
    for (float y = around.min.y; y < around.max.y; y += 2.0f) {
        for (float x = around.min.x; x < around.max.x; x += 2.0f) {
            const glm::vec2 p(x, y);
            if (p.x > figure.min.x && p.x < figure.max.x && p.y > figure.min.y && p.y < figure.max.y)
                continue;
            const glm::vec3 now = pixel(mid, p), plain = pixel(after, p);
            // Below this difference the pixel counts as unchanged board. The midway picture must
            // therefore differ from the later one through the effect alone, with the same camera
            // in both.
            if (glm::length(now - plain) < 0.2f) continue;  // the board itself
            const glm::vec3 tint = glm::normalize(now - plain + glm::vec3(1e-4f));
            // A spark is either a change whose direction in colour space lies close to the badge's
            // blue, or a pixel that is clearly bluer than red. For example, board (0.3, 0.6, 0.3)
            // turning into (0.4, 0.7, 0.8) changes by about 0.52, and its blue leads its red by
            // 0.4, so it counts.
            if (glm::dot(tint, glm::normalize(blue)) > 0.8f || (now.b > now.r + 0.25f)) ++sparks;
            // Counted separately from the sparks, so a pixel can be both: in the same example the
            // sum rises from 1.2 to 1.9, which is more than 0.3.
            if (now.r + now.g + now.b > plain.r + plain.g + plain.b + 0.3f) ++flash;
        }
    }
    EXPECT_GT(sparks, 60) << "sparks in the new level's blue around the stand, mid-way";
    EXPECT_GT(flash, 60) << "and brighter: the flash";
    EXPECT_EQ(merged->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(MenuScreenShotTest, BigNumbersAreShortenedAndFitTheirPlace) {
    // The largest 32-bit signed integer, the widest amount an int of coins can hold; it must come
    // out as 2.1B.
    setTeam(2147483647, false);
    UserStats::Instance().PlayersPurchased = 60;  // the price is past six digits too
    UserStats::Instance().StadiumLevel = 12;      // 19073486 for the next
    StartMenu();
    Steps(10);
    const render::Bitmap team = Shot("BigNumbersTeam");
    // Computed from the game's own price rule, so the test follows a change in prices and checks
    // the shortening and not a fixed number.
    const std::string price = game::foundation::ShortNumber(game::progress::GameData().getPlayerPrice(60));
    EXPECT_EQ(parts.team.panel->coinsText->text, "2.1B");
    EXPECT_EQ(parts.team.panel->playerPriceText->text, price);
    Tap(*parts.stadiumTab);
    Steps(10);
    const render::Bitmap stadium = Shot("BigNumbersStadium");
    EXPECT_EQ(parts.stadiumPanel->coinsText->text, "2.1B");
    EXPECT_EQ(parts.buyStadium->price->text, "19M");
    for (const ui::Label* l : {parts.team.panel->coinsText.Get(), parts.team.panel->playerPriceText.Get(),
                               parts.stadiumPanel->coinsText.Get(), parts.buyStadium->price.Get()}) {
        // Adds the label's text to a failure message, since four labels share the check below.
        SCOPED_TRACE(l->text);
        // Measured at the label's own font size and compared with the width the layout gives it,
        // both before any screen scaling. A text that fits only when shrunk would fail.
        const float width = ui::TextMetrics::MeasureWidth(l->text, l->fontSize, l->bold);
        EXPECT_LE(width, l->Object().GetComponent<ui::RectTransform>()->sizeDelta.x) << "at its full size";
    }
    // The counters' digits are drawn: white letters on the navy pill.
    auto white = [](const glm::vec3& p) { return p.r + p.g + p.b > 2.7f; };
    // Both rectangles are read now, with the Stadium screen open, but each is looked up in the
    // picture taken while its own screen was showing.
    EXPECT_GT(countIn(team, rectOf(*parts.team.panel->coinsText), white), 40);
    EXPECT_GT(countIn(stadium, rectOf(*parts.stadiumPanel->coinsText), white), 40);
}

TEST_F(MenuScreenShotTest, AMatchsCoinsFlyFromTheMiddleIntoTheCounter) {
    // The second number matches the coins given to setTeam, so the counter starts at 100 and ends
    // on what the record holds.
    game::foundation::GameConfig::Instance().SetPaidReward(100, 1600);
    setTeam(1600, false);
    StartMenu();
    Advance(0.55f);  // the first coins are on their way
    const render::Bitmap img = Shot("RewardCoinsFlying");
    // The label's parent is the whole counter, which is where the coins are headed.
    const ui::ScreenRect counter = rectOf(*parts.team.panel->coinsText->Object().Parent());
    const glm::vec2 middle(270.0f, 480.0f);
    // Gold coins on the way between the middle of the screen and the counter.
    auto gold = [](const glm::vec3& p) { return p.r > 0.85f && p.g > 0.6f && p.g < 0.9f && p.b < 0.35f; };
    // Spans the space between the screen's middle and the counter, whichever of them is further
    // left. The top starts one counter height below the counter's centre, so gold drawn on the
    // counter itself is left out, and 60 pixels are added to the right and at the bottom for coins
    // that stray.
    const ui::ScreenRect way{glm::min(middle, counter.Center()) + glm::vec2(0.0f, counter.Size().y),
                             glm::max(middle, counter.Center()) + glm::vec2(60.0f)};
    EXPECT_GT(countIn(img, way, gold), 60) << "coins in flight";
    EXPECT_NE(parts.team.panel->coinsText->text, "1600") << "still counting";
    Advance(2.0f);
    EXPECT_EQ(parts.team.panel->coinsText->text, "1600");
    const render::Bitmap done = Shot("RewardCoinsLanded");
    // The same area must be nearly free of gold once the coins have landed, which shows that the
    // earlier count came from the coins and not from the scenery.
    EXPECT_LT(countIn(done, way, gold), 10) << "all landed";
}

TEST_F(MenuScreenShotTest, ABoughtStadiumRisesOutOfTheGround) {
    UserStats::Instance().Coins = 800;
    StartMenu();
    Tap(*parts.stadiumTab);
    Steps(10);
    Tap(*parts.buyStadium->button);
    // A fifth of a second into the rise, early enough for the model to be clearly lower than its
    // final height.
    Advance(0.2f);
    const render::Bitmap rising = Shot("StadiumRising");
    Advance(1.0f);
    const render::Bitmap built = Shot("StadiumBuilt");
    // The far stand, above the pitch's far end: lower while rising, so the sky shows where it will be.
    int changed = 0;
    // 50 rows of 85 samples make 4250 points, so more than 300 changed ones means about 7 percent
    // of the strip. Both pictures show the same screen, so whatever stands still cancels out.
    for (float y = 230.0f; y < 330.0f; y += 2.0f)
        for (float x = 100.0f; x < 440.0f; x += 4.0f)
            if (glm::length(pixel(rising, {x, y}) - pixel(built, {x, y})) > 0.2f) ++changed;
    EXPECT_GT(changed, 300) << "the new stadium is still building up";
    // The rise must end on the exact scale of one, so that the model is left neither squashed nor
    // stretched.
    EXPECT_EQ(parts.look.stadiumModels->Shown()->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
