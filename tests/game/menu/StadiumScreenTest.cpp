/*
 * Checks buying, prices, labels and model choice of the Stadium screen on a small hand-built
 * scene, without the rest of the menu. Each test calls build, writes coins and levels into the
 * shared UserStats record, and calls SetScreen, which brings labels and models up to date.
 * Purchases go straight to the panel's button methods, and the results are read from the record in
 * memory, the label texts, the models' active flags and the stored JSON. The record has to be
 * filled before SetScreen, as writing to it does not refresh anything by itself.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/UiBuilders.h"
#include "game/menu/StadiumScreen.h"
#include "game/progress/UserStats.h"
#include "support/TestSupport.h"

namespace {

using engine::core::SceneObject;
using game::menu::StadiumScreen;
using game::menu::StadiumScreenPanel;
using game::progress::UserStats;

// A Stadium screen with its panel, five labels and `models` inactive stadium models.
class StadiumScreenTest : public testing_support::HeadlessTest {
protected:
    void build(int models) {
        engine::core::Engine::BuildScope scope(Eng());
        auto& canvas = engine::ui::build::CreateCanvas(Eng(), "Canvas");
        auto& panelRect = engine::ui::build::CreateRect(canvas.Object(), "Panel");
        panel = panelRect.Object().AddComponent<StadiumScreenPanel>();
        // The object names given here are the keys text() searches by, so a label renamed in one
        // place must be renamed in the other.
        auto label = [&](const char* name) {
            return &engine::ui::build::CreateLabel(panelRect.Object(), name, "", 40);
        };
        panel->coinsText = label("Coins");
        panel->stadiumLevel = label("StadiumLevel");
        panel->stadiumButtonPrice = label("StadiumPrice");
        panel->ticketsLevel = label("TicketsLevel");
        panel->ticketsButtonPrice = label("TicketsPrice");
        panel->stadiumFactorText = label("StadiumFactor");
        panel->ticketsFactorText = label("TicketsFactor");
        auto& root = Eng().CreateObject("StadiumScreen");
        screen = root.AddComponent<StadiumScreen>();
        // Joins screen and panel by hand; the tests then show or hide both through the screen
        // alone.
        screen->panel = panel;
        for (int i = 0; i < models; ++i) {
            auto& m = Eng().CreateObject("Model" + std::to_string(i + 1));
            // Models start switched off, so one that is on later was switched on by the screen.
            m.SetActive(false);
            // The order is the level order: the model at index 0 belongs to level 1. modelObjects
            // keeps the same order, so shown() reads as one flag for each level.
            screen->stadiums.emplace_back(&m);
            modelObjects.push_back(&m);
        }
    }
    std::string text(const char* name) const {
        return panel->Object().FindChild(name)->GetComponent<engine::ui::Label>()->text;
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* m : modelObjects) out.push_back(m->ActiveSelf());
        return out;
    }
    // Fills a fresh record from the store, so a check on it cannot be met by the values held in
    // memory.
    UserStats storedRecord() {
        UserStats r;
        r.FromJSON(Store().GetString("UserStats"));
        return r;
    }
    UserStats& record() { return UserStats::Instance(); }

    StadiumScreenPanel* panel = nullptr;
    StadiumScreen* screen = nullptr;
    std::vector<SceneObject*> modelObjects;
};

TEST_F(StadiumScreenTest, EightHundredCoinsBuyTheSecondStadiumAndItsModel) {
    build(3);
    record().Coins = 800;
    screen->SetScreen(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(text("StadiumPrice"), "800");

    // Calls the method behind the button, so the purchase itself has to check the coins; no
    // disabled button stands in front of it.
    panel->BuyStadium_Button();
    EXPECT_EQ(record().Coins, 0);
    EXPECT_EQ(record().StadiumLevel, 2);
    EXPECT_EQ(text("Coins"), "0");
    EXPECT_EQ(text("StadiumLevel"), "2");
    EXPECT_EQ(text("StadiumPrice"), "2000");
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // Paid coins are stored at once, not only when the app pauses.
    EXPECT_EQ(storedRecord().StadiumLevel, 2);
    EXPECT_EQ(storedRecord().Coins, 0);
}

TEST_F(StadiumScreenTest, SevenHundredNinetyNineCoinsBuyNothing) {
    build(3);
    record().Coins = 799;
    screen->SetScreen(true);
    panel->BuyStadium_Button();
    EXPECT_EQ(record().Coins, 799);
    EXPECT_EQ(record().StadiumLevel, 1);
    EXPECT_EQ(text("StadiumLevel"), "1");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Store().HasKey("UserStats")) << "nothing changed, nothing written";
}

TEST_F(StadiumScreenTest, TicketsCostTwoHundredThenThreeHundredThenFourHundredFifty) {
    build(3);
    record().Coins = 1000;
    screen->SetScreen(true);
    struct Step {
        const char* priceShown;  // on the button before the purchase
        int coinsAfter;
        int levelAfter;
    };
    // From 1000 coins: 1000 - 200 = 800, 800 - 300 = 500, 500 - 450 = 50. Each price is half as
    // much again as the one before, which makes the fourth 675.
    const Step steps[] = {{"200", 800, 2}, {"300", 500, 3}, {"450", 50, 4}};
    for (const Step& s : steps) {
        // Read before the press, so from the second row on it checks the label that the previous
        // purchase left behind.
        EXPECT_EQ(text("TicketsPrice"), s.priceShown);
        panel->BuyTicket_Button();
        EXPECT_EQ(record().Coins, s.coinsAfter);
        EXPECT_EQ(record().TicketsLevel, s.levelAfter);
        EXPECT_EQ(storedRecord().TicketsLevel, s.levelAfter);
    }
    EXPECT_EQ(text("TicketsPrice"), "675");
    EXPECT_EQ(text("TicketsLevel"), "4");
    panel->BuyTicket_Button();  // 50 coins: not enough
    EXPECT_EQ(record().TicketsLevel, 4);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "tickets leave the stadium as it is";
}

TEST_F(StadiumScreenTest, LevelsBeyondTheModelsShowTheLastModel) {
    build(3);
    // Level 5 would be index 4, but three models end at index 2, so the last one stands in.
    record().StadiumLevel = 5;
    // Hiding is enough to choose the model, although the screen and the panel themselves end up
    // switched off.
    screen->SetScreen(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(screen->CurrentStadium(), 2);
    EXPECT_FALSE(screen->Object().ActiveSelf());
    EXPECT_FALSE(panel->Object().ActiveSelf());
    // Shown again at a level above the models: the last model is switched off and on again, never
    // another one.
    screen->SetScreen(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

// Levels at the ends of 32 bits (held in memory; a load brings those below 1 to 1) show a model
// and buy without a signed overflow.
TEST_F(StadiumScreenTest, LevelsAtTheEndsOf32BitsShowAModelAndStayInRange) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    build(3);
    // Taking 1 from this level to get an index would overflow, which is undefined for signed
    // numbers in C++; the first model is expected instead.
    record().StadiumLevel = kMin;
    screen->SetScreen(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    record().StadiumLevel = kMax;
    record().TicketsLevel = kMax;
    // The largest purse there is, so the purchase at the top level is not turned down merely for a
    // lack of coins.
    record().Coins = kMax;
    screen->SetScreen(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    panel->BuyStadium_Button();
    EXPECT_EQ(record().StadiumLevel, kMax);
    // Filled up again because the stadium press may have spent the coins, and the tickets press
    // needs its own full purse.
    record().Coins = kMax;
    panel->BuyTicket_Button();
    EXPECT_EQ(record().TicketsLevel, kMax);
    EXPECT_EQ(storedRecord().TicketsLevel, kMax);
}

TEST_F(StadiumScreenTest, HidingStillRefreshesTheLabelsAndTheModel) {
    // Five models, so that level 4 has one of its own and the last model is not picked in its
    // place.
    build(5);
    record().StadiumLevel = 4;
    record().TicketsLevel = 3;
    record().Coins = 123;
    screen->SetScreen(false);
    EXPECT_EQ(text("Coins"), "123");
    // The stadium price grows 2.5 times a level: 800, 2000, 5000, 12500. Tickets at level 3 cost
    // 200 * 1.5 * 1.5 = 450.
    EXPECT_EQ(text("StadiumPrice"), "12500");
    EXPECT_EQ(text("TicketsPrice"), "450");
    EXPECT_EQ(text("StadiumLevel"), "4");
    EXPECT_EQ(text("TicketsLevel"), "3");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(StadiumScreenTest, TheButtonsAreToldWhatIsAffordable) {
    build(1);
    std::vector<std::pair<bool, bool>> told;
    // Set before the first SetScreen so that its refresh is recorded too. The lambda holds `told`
    // by reference, so the list must live as long as the panel can call it.
    panel->onAffordable = [&](bool s, bool t) { told.emplace_back(s, t); };
    record().Coins = 800;
    screen->SetScreen(true);
    panel->BuyTicket_Button();  // 600 left: stadium no more, tickets (300) yes
    // One call for showing the screen and one for the purchase. The assertion also guards the two
    // indexed reads that follow.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(true, true));
    EXPECT_EQ(told[1], std::make_pair(false, true));
}

TEST_F(StadiumScreenTest, EachCardTellsTheRewardFactorNowAndAfterItsNextLevel) {
    struct Case {
        const char* what;
        int stadium, tickets;
        const char* stadiumText;
        const char* ticketsText;
    };
    // The stadium factor doubles with each level: 1, 2, 4, 8. Level 31 gives 2^30 = 1073741824,
    // shown as 1B; level 32 would give 2^31, one above the largest int, so it stays at 2147483647
    // and shows as 2.1B.
    const Case cases[] = {
        {"the start", 1, 1, "REWARD \u00d71 \u2192 \u00d72", "REWARD \u00d71 \u2192 \u00d71"},
        // Tickets levels 2 to 5 pay factor 1: the card says so instead of promising more.
        {"tickets up to five add nothing yet", 3, 5, "REWARD \u00d74 \u2192 \u00d78",
         "REWARD \u00d71 \u2192 \u00d72"},
        {"tickets eight to nine", 2, 8, "REWARD \u00d72 \u2192 \u00d74", "REWARD \u00d72 \u2192 \u00d73"},
        // Past 2^31 the factor stays at the largest 32-bit value, shortened like coins.
        {"a huge stadium", 31, 1, "REWARD \u00d71B \u2192 \u00d72.1B", "REWARD \u00d71 \u2192 \u00d71"},
        // An edited store's largest levels: no level above them to overflow into.
        {"the largest levels", 2147483647, 2147483647, "REWARD \u00d72.1B \u2192 \u00d72.1B",
         "REWARD \u00d72.1B \u2192 \u00d72.1B"},
    };
    build(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().StadiumLevel = c.stadium;
        record().TicketsLevel = c.tickets;
        // Showing an already shown screen refreshes it again, so one build serves all the cases.
        screen->SetScreen(true);
        EXPECT_EQ(text("StadiumFactor"), c.stadiumText);
        EXPECT_EQ(text("TicketsFactor"), c.ticketsText);
    }
}

TEST_F(StadiumScreenTest, CoinsAndPricesPastSixDigitsAreShortened) {
    build(1);
    record().Coins = 2147483647;
    // 800 * 2.5^9 is about 3051757.8, and the fraction is dropped.
    record().StadiumLevel = 10;  // next: 3051757
    record().TicketsLevel = 2;   // next: 300
    screen->SetScreen(true);
    EXPECT_EQ(text("Coins"), "2.1B");
    // Shortening cuts and does not round: 3.05 million would round to 3.1M, but is cut to 3.0 and
    // written without the zero.
    EXPECT_EQ(text("StadiumPrice"), "3M");
    EXPECT_EQ(text("TicketsPrice"), "300");
    EXPECT_EQ(text("StadiumLevel"), "10") << "levels are not money";
}

}  // namespace
