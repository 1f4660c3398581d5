// The menu's answers to a change, driven through the whole menu as a player drives it: what each
// effect shows on the way, that it ends with every figure and model at its own scale, and the one
// event stream a sound hooks onto. The board and the record never wait for an effect.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/formation/DummyPlayerUI.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/foundation/GameConfig.h"
#include "game/menu/MenuFeedback.h"
#include "game/menu/MenuStyle.h"
#include "game/menu/StadiumScreenPanel.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/UserStats.h"
#include "game/scenes/MenuFootballer.h"
#include "game/scenes/SceneLooks.h"
#include "support/MenuSceneTest.h"

namespace {

using game::menu::FeedbackEvent;
using game::progress::MakeSlot;
using game::progress::UserStats;
using Events = std::vector<FeedbackEvent>;

// Plays the menu through taps, drags and frame steps, and compares what shows at once with what
// shows when an effect has run out. Record and team are set first, then the menu is built, then
// the event hook is attached, so the event list holds what the feedback reports from that moment
// on, in order. The tests read live scales, badge texts and particle counts between steps, which
// makes the number of frames stepped part of what they check.
class MenuFeedbackTest : public menu_test::MenuSceneTest {
protected:
    // Coins and team go into the record before StartMenu so that the menu is built from them. The
    // hook has to follow StartMenu, because that is when parts.feedback is there to hook onto; an
    // event raised while the menu is being built would not be recorded.
    void start(int coins, std::initializer_list<game::progress::SlotPtr> team) {
        UserStats::Instance().Coins = coins;
        UserStats::Instance().TeamStats->PlayerFormation->assign(team.begin(), team.end());
        StartMenu();
        parts.feedback->onEvent = [this](FeedbackEvent e) { events.push_back(e); };
    }
    // Takes column first, as DragCell does, while MakeSlot takes level, row, column: MakeSlot(2,
    // 1, 3) is the level-2 footballer at figureAt(3, 1). Null means no such stand or nobody on it.
    game::formation::FormationDummyPlayer* figureAt(int column, int row) {
        auto* s = parts.team.board->GetStand({static_cast<float>(column), static_cast<float>(row)});
        return s ? s->Player() : nullptr;
    }
    // Counts mesh renderers whose direct parent has the name, so a figure made of several meshes
    // counts several times. Compare the result with zero, not with a number of figures.
    std::size_t countNamed(const std::string& name) {
        std::size_t n = 0;
        for (auto* f : Eng().FindObjectsOfType<engine::render::MeshRenderer>())
            if (f->Object().Parent() && f->Object().Parent()->Name() == name) ++n;
        return n;
    }
    // Height alone stands for the size here; the stadium test reads x and y separately because its
    // model grows in height only.
    static float scaleOf(const engine::core::Component& c) { return c.GetTransform().LocalScale().y; }

    Events events;
};

TEST_F(MenuFeedbackTest, ABoughtFootballerPopsInOnItsStandInAPuffOfDust) {
    start(500, {MakeSlot(1, 2, 4)});
    Tap(*parts.team.panel->buyButton);
    auto* bought = figureAt(1, 0);
    ASSERT_NE(bought, nullptr) << "on the board at once";
    EXPECT_EQ(events, Events{FeedbackEvent::Purchase});
    EXPECT_LT(scaleOf(*bought), 0.95f) << "still growing";
    EXPECT_GT(parts.feedback->dust->ParticleCount(), 0);
    glm::vec3 dustAt = parts.feedback->dust->GetTransform().Position();
    glm::vec3 standAt = bought->Stand()->GetTransform().Position();
    EXPECT_LT(glm::distance(dustAt, standAt), 0.01f) << "the puff is at the new one's stand";
    EXPECT_EQ(UserStats::Instance().Coins, 400) << "paid once, at the press";
    float largest = 0.0f;
    // Stepping one frame at a time catches the peak of the pop, which one long Advance would jump
    // over.
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        largest = std::max(largest, scaleOf(*bought));
    }
    EXPECT_GT(largest, 1.0f) << "a little overshoot";
    // Exact equality on purpose: the effect must finish by setting the scale to one, not by
    // stopping close to it.
    EXPECT_EQ(bought->GetTransform().LocalScale(), glm::vec3(1.0f)) << "then exactly its own size";
}

TEST_F(MenuFeedbackTest, AMergeFliesBothTogetherThenFlashesBurstsAndCountsTheBadgeUp) {
    start(0, {MakeSlot(2, 1, 3), MakeSlot(2, 1, 4)});
    DragCell(3, 1, 4, 1);
    auto* merged = figureAt(4, 1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Level(), 3) << "the board and the record do not wait for the effect";
    EXPECT_EQ((*UserStats::Instance().TeamStats->PlayerFormation)[0]->Player->Level, 3);
    EXPECT_EQ(events, Events{FeedbackEvent::MergeFly});
    // Mid-flight: two copies, no new footballer yet, the badge still on the old level.
    EXPECT_GT(countNamed("MergeGhost"), 0u);
    EXPECT_EQ(scaleOf(*merged), 0.0f);
    EXPECT_EQ(merged->ui->levelText->text, "2");
    EXPECT_EQ(parts.feedback->burst->ParticleCount(), 0);

    // Uses the effect's own flight time, so a retuned flight does not break the test.
    Advance(parts.feedback->flySeconds);
    EXPECT_EQ((Events{FeedbackEvent::MergeFly, FeedbackEvent::MergeImpact}), events);
    EXPECT_EQ(countNamed("MergeGhost"), 0u) << "the copies are gone";
    EXPECT_GT(parts.feedback->flash->ParticleCount(), 0);
    EXPECT_GT(parts.feedback->burst->ParticleCount(), 0);
    // The colours are indexed from zero, so level 3 is entry 2.
    const glm::vec4 level3 = game::scenes::LevelBadgeColors()[2];
    EXPECT_EQ(parts.feedback->burst->settings.colorA, level3) << "in the new level's colour";
    EXPECT_EQ(merged->ui->levelText->text, "3") << "counted up";
    Advance(1.0f);
    EXPECT_EQ(merged->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(merged->ui->levelBackground->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(MenuFeedbackTest, UpgradesBuildTheNewStadiumUpAndPopTheirCard) {
    start(5000, {MakeSlot(1, 2, 4)});
    Tap(*parts.stadiumTab);
    Tap(*parts.buyStadium->button);
    EXPECT_EQ(events, Events{FeedbackEvent::StadiumUpgrade});
    auto* model = parts.look.stadiumModels->Shown();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 2);
    EXPECT_LT(model->GetTransform().LocalScale().y, 0.9f) << "rising out of the ground";
    EXPECT_EQ(model->GetTransform().LocalScale().x, 1.0f) << "at its full width";
    Advance(1.0f);
    EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(1.0f));

    // Paid from what the stadium left of the 5000 coins. The first effect has finished by now, so
    // the card's scale below belongs to the tickets alone.
    Tap(*parts.buyTickets->button);
    EXPECT_EQ((Events{FeedbackEvent::StadiumUpgrade, FeedbackEvent::TicketsUpgrade}), events);
    auto* card = parts.stadiumPanel->ticketsCard.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->GetTransform().LocalScale(), glm::vec3(1.0f));
    Advance(1.0f);
    EXPECT_EQ(card->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(parts.look.stadiumModels->ShownLevel(), 2) << "tickets leave the stadium alone";
}

TEST_F(MenuFeedbackTest, WhatAMatchPaidFliesIntoTheCoinCounterWhichCountsUp) {
    // The record already holds the 350 coins after the pay; the pair tells the menu to start the
    // counter at 150 and count up to them. It is set before the menu starts.
    game::foundation::GameConfig::Instance().SetPaidReward(150, 350);
    start(350, {MakeSlot(1, 2, 4)});
    auto* counter = parts.team.panel->coinsText.Get();
    EXPECT_EQ(counter->text, "150") << "the coins before the match, at first";
    std::vector<int> shown;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const int v = std::stoi(counter->text);
        // Keeps a value only when it differs from the last one, so frames without a change add
        // nothing and the check below fails only if the counter ever falls.
        if (shown.empty() || shown.back() != v) shown.push_back(v);
    }
    ASSERT_GE(shown.size(), 3u) << "counted up in steps, not in one jump";
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 350);
    const int coins = parts.feedback->coinsPerReward;
    // One CoinFly, one CoinArrived per coin and one CountUpDone, hence coins + 2. CoinFly is in
    // the list although the hook is attached after StartMenu, so the flight begins on a later
    // frame.
    ASSERT_EQ(events.size(), static_cast<std::size_t>(coins + 2));
    EXPECT_EQ(events.front(), FeedbackEvent::CoinFly);
    for (int i = 1; i <= coins; ++i)
        EXPECT_EQ(events[static_cast<std::size_t>(i)], FeedbackEvent::CoinArrived);
    EXPECT_EQ(events.back(), FeedbackEvent::CountUpDone);
    EXPECT_EQ(Eng().FindObject("FlyingCoin"), nullptr) << "every coin landed and went";
    // Paid once: showing the screen again flies nothing.
    events.clear();
    Tap(*parts.stadiumTab);
    Tap(*parts.teamTab);
    Advance(1.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(counter->text, "350");
}

TEST_F(MenuFeedbackTest, APurchaseDuringTheFlightLeavesTheCounterOnTheRecord) {
    game::foundation::GameConfig::Instance().SetPaidReward(150, 350);
    start(350, {MakeSlot(1, 2, 4)});
    Steps(50);  // some coins have landed
    // These two asserts prove that the purchase falls in the middle of the count; without them a
    // changed timing could let the test pass without an overlap.
    ASSERT_NE(parts.team.panel->coinsText->text, "150");
    ASSERT_NE(parts.team.panel->coinsText->text, "350");
    Tap(*parts.team.panel->buyButton);
    Advance(2.0f);
    // 350 less the price of 100. A count that still wrote its own target after the purchase would
    // leave 350 on the counter.
    EXPECT_EQ(UserStats::Instance().Coins, 250);
    EXPECT_EQ(parts.team.panel->coinsText->text, "250") << "the coins there are, not the count's";
}

}  // namespace
