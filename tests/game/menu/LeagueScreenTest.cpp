// The League screen on the real menu scene: the opponent's board, the table and Play.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "game/formation/FormationController.h"
#include "game/formation/FormationDummyPlayer.h"
#include "game/formation/PlayerStand.h"
#include "game/formation/TeamKit.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/NumberText.h"
#include "game/foundation/ObjectPooler.h"
#include "game/match/flow/MatchReward.h"
#include "game/menu/LeagueRanks.h"
#include "game/menu/LeagueScreen.h"
#include "game/menu/LeagueScreenPanel.h"
#include "game/menu/TeamScreenPanel.h"
#include "game/progress/BotStats.h"
#include "game/progress/GameData.h"
#include "game/progress/UserStats.h"
#include "support/AnalyticsCapture.h"
#include "support/MenuSceneTest.h"

namespace {

using game::formation::FormationDummyPlayer;
using game::progress::UserStats;

class LeagueScreenTest : public menu_test::MenuSceneTest {
protected:
    // The figures on the League board: level by cell (column, row).
    std::map<std::pair<int, int>, int> figures() const {
        // Empty stands are left out, so the map's size is the number of figures as long as each
        // has a cell of its own. Coordinates come as floats and are cut to whole numbers for the
        // key.
        std::map<std::pair<int, int>, int> out;
        for (const auto& ref : parts.leagueBoard->stands) {
            const auto* stand = ref.Get();
            if (!stand || !stand->Player()) continue;
            const glm::vec2 c = stand->Coordinates();
            out[{static_cast<int>(c.x), static_cast<int>(c.y)}] = stand->Player()->Level();
        }
        return out;
    }
    // Which side's kit each figure on `board` wears: true for the player's. Only the parts whose
    // colours differ between the sides tell.
    static std::vector<bool> kits(const game::formation::FormationController& board) {
        std::vector<bool> out;
        for (const auto& ref : board.stands) {
            const FormationDummyPlayer* f = ref.Get() ? ref->Player() : nullptr;
            if (!f) continue;
            const auto* kit = f->kit.Get();
            // A figure without a kit is reported and skipped rather than ending the test, since
            // gtest's ASSERT macros cannot be used in a function that returns a value.
            if (!kit) {
                ADD_FAILURE() << "a board figure without its kit";
                continue;
            }
            // Counts the parts that match each side's colour. With three telling parts, 3 and 0
            // means the player's kit, 0 and 3 the opponent's, and 2 and 1 is a mix and fails.
            int player = 0, opponent = 0;
            for (const auto& part : kit->parts) {
                if (part.playerColor == part.opponentColor) continue;
                // The comparison is exact, so a part in some third colour counts for neither side.
                // If that holds for every part, both counts stay 0 and the second check below
                // fails.
                const glm::vec4 now = part.renderer->color;
                player += now == part.playerColor;
                opponent += now == part.opponentColor;
            }
            EXPECT_TRUE(player == 0 || opponent == 0) << "a figure in a mix of both kits";
            EXPECT_GT(player + opponent, 0) << "the sides' kits differ somewhere";
            out.push_back(player > 0);
        }
        return out;
    }
    // Every menu figure there is, in use or idle in its pool.
    std::size_t allFigures() { return Eng().FindObjectsOfType<FormationDummyPlayer>(true).size(); }
};

TEST_F(LeagueScreenTest, TheBoardLiesInTheOpponentsHalfAndShowsTheNextOpponent) {
    UserStats::Instance().Level = 8;
    StartMenu();
    Tap(*parts.leagueTab);
    // Forty stands are 8 columns by 5 rows, which is just what the bounds below allow: columns 1
    // to 8 and rows 5 to 9.
    ASSERT_EQ(parts.leagueBoard->UsedStandCount(), 40);
    for (const auto& ref : parts.leagueBoard->stands) {
        const glm::vec2 c = ref->Coordinates();
        EXPECT_GE(c.y, 5.0f);
        EXPECT_LE(c.y, 9.0f);
        EXPECT_GE(c.x, 1.0f);
        EXPECT_LE(c.x, 8.0f);
        EXPECT_GT(ref->GetTransform().Position().z, 0.0f)
            << "beyond the centre line, away from the player's goal";
    }
    // Team 8: L2 (8,5), L2 (7,4), L2 (6,5), L3 (5,4), cells given as (row, column).
    const std::map<std::pair<int, int>, int> want = {{{5, 8}, 2}, {{4, 7}, 2}, {{5, 6}, 2}, {{4, 5}, 3}};
    // The keys turn the listed cells round: (8,5), row 8 and column 5, is found under {5, 8}.
    // Comparing whole maps also catches a figure too many.
    EXPECT_EQ(figures(), want);
    for (const auto& ref : parts.leagueBoard->stands) {
        if (auto* f = ref->Player()) {
            EXPECT_EQ(f->Index(), -1) << "not one of the player's own";
            // Turned to face the player's half.
            EXPECT_LT((f->GetTransform().Rotation() * glm::vec3(0, 0, 1)).z, -0.99f);
        }
    }
}

TEST_F(LeagueScreenTest, LevelFifteenShowsFourLevelFiveAndFourLevelFourFigures) {
    UserStats::Instance().Level = 15;
    StartMenu();
    // Read before the League tab is opened, because showing the board takes four level-5 figures.
    // With 6 idle, 2 would be left; with 1 idle the pool ends at 0 and the other three have to
    // come from elsewhere.
    const std::size_t idle5 = game::foundation::ObjectPooler::SceneInstance()->IdleCount("DummyPlayer_4");
    Tap(*parts.leagueTab);
    int fives = 0, fours = 0;
    for (const auto& [cell, level] : figures()) {
        if (level == 5) ++fives;
        if (level == 4) ++fours;
    }
    EXPECT_EQ(fives, 4);
    EXPECT_EQ(fours, 4);
    // Four and four make up the whole team, so no figure of another level may stand on the board.
    EXPECT_EQ(figures().size(), 8u);
    // The level-5 figures came from their own pool, "DummyPlayer_4" (it held one idle figure).
    EXPECT_EQ(game::foundation::ObjectPooler::SceneInstance()->IdleCount("DummyPlayer_4"),
              idle5 >= 4 ? idle5 - 4 : 0u);
    EXPECT_FALSE(parts.leaguePanel->ranksPanel->thirdRow->Object().ActiveSelf());
}

TEST_F(LeagueScreenTest, ShowingTheScreenAgainSpawnsTheOpponentOnlyOnce) {
    UserStats::Instance().Level = 3;
    StartMenu();
    Tap(*parts.leagueTab);
    EXPECT_EQ(figures().size(), 3u);
    // The count takes in idle figures too, so a team that was put back in the pool and then made
    // anew would still raise it.
    const std::size_t made = allFigures();
    Tap(*parts.teamTab);
    EXPECT_FALSE(parts.league->Object().ActiveSelf());
    // The board is checked apart from the screen: hiding the screen's object alone would not prove
    // that the figures are gone from view.
    EXPECT_FALSE(Shown(parts.leagueBoard)) << "the opponent's figures go with the screen";
    Tap(*parts.leagueTab);
    EXPECT_EQ(allFigures(), made) << "no figure spawned the second time";
    EXPECT_EQ(figures().size(), 3u);
    EXPECT_EQ(parts.league->SettedLevel(), 3);
}

TEST_F(LeagueScreenTest, OpponentsWearTheComputersKitAndTheTeamBoardThePlayers) {
    // Level 1's opponents are level-1 figures, from the same pool as the player's own two.
    UserStats::Instance().Level = 1;
    StartMenu();
    Tap(*parts.leagueTab);
    const std::vector<bool> league = kits(*parts.leagueBoard);
    // Needed because two empty lists compare equal, and a board without figures would pass the
    // check below.
    ASSERT_FALSE(league.empty());
    EXPECT_EQ(league, std::vector<bool>(league.size(), false));
    Tap(*parts.teamTab);
    // A bought figure comes from the pool the League board also draws from.
    UserStats::Instance().Coins = 1000;
    // The League board has drawn on this pool first, so an opponent's kit left on a figure, or put
    // on by default, would show up here as false.
    parts.team.panel->BuyPlayer_Button();
    const std::vector<bool> team = kits(*parts.team.board);
    // The player's own two figures and the bought one; fewer would mean that the purchase did not
    // reach the board.
    ASSERT_GE(team.size(), 3u);
    EXPECT_EQ(team, std::vector<bool>(team.size(), true));
}

TEST_F(LeagueScreenTest, TheTableShowsTheNeighboursAndThePlayersRow) {
    UserStats::Instance().Level = 1;
    StartMenu();
    Tap(*parts.leagueTab);
    // The rows are read through the screen's panel, without a call to SetRanks here, so this also
    // covers the wiring from the stored level to the table.
    auto* ranks = parts.leaguePanel->ranksPanel.Get();
    EXPECT_FALSE(ranks->firstRow->Object().ActiveSelf());
    EXPECT_EQ(ranks->secondRow->teamLevel->text, "1");
    EXPECT_EQ(ranks->thirdRow->teamLevel->text, "2");
    EXPECT_EQ(ranks->playerRank->teamLevel->text, "1");
    EXPECT_NE(ranks->playerRank->teamBanner->sprite, nullptr);
}

TEST_F(LeagueScreenTest, PlayReportsTheGameStartedBeforeTheMatchIsAskedFor) {
    auto sink = testing_support::CaptureAnalytics(Eng());
    StartMenu();
    Tap(*parts.leagueTab);
    // Opening the tab reports nothing, so an event seen later belongs to Play.
    EXPECT_TRUE(sink->events.empty());
    // The press goes down this frame and comes up the next: Play acts on the release.
    const glm::vec2 at = CentreOf(*parts.playButton);
    auto& in = engine::input::PointerInput::Get();
    in.MouseButton(0, true, at);
    Steps(1);
    in.MouseButton(0, false, at);
    // Starts as true, so the check fails if no event is ever sent to clear it.
    bool pendingAtEvent = true;
    // This sink looks at the engine at the moment an event is sent. Looking after the step could
    // not tell the order, because the event and the scene request both fall within it.
    struct Watch : engine::services::IAnalyticsSink {
        engine::core::Engine* engine = nullptr;
        bool* pending = nullptr;
        std::vector<std::string> names;
        void Send(const engine::services::AnalyticsEvent& e) override {
            names.push_back(e.event);
            *pending = engine->HasPendingSceneLoad();
        }
    };
    auto watch = std::make_shared<Watch>();
    watch->engine = &Eng();
    watch->pending = &pendingAtEvent;
    // The sink is swapped between press and release, so it receives just what the release sets
    // off.
    engine::services::Analytics::Get().SetSink(watch);
    Steps(1);
    ASSERT_EQ(watch->names.size(), 1u);
    EXPECT_EQ(watch->names[0], "game_started");
    EXPECT_FALSE(pendingAtEvent) << "the event goes out before the match scene is requested";
    // The requested scene is given one more step to come up before its root object is looked for.
    Steps(1);
    EXPECT_NE(Eng().FindObject("MatchRoot"), nullptr);
    EXPECT_FALSE(game::foundation::GameConfig::Instance().IsInTutorial());
}

TEST_F(LeagueScreenTest, TheNextMatchIsToldInNumbersPowerOfBothTeamsAndWhatEachResultPays) {
    struct Case {
        const char* what;
        int level, stadium, tickets;
    };
    const Case cases[] = {
        {"a new player", 1, 1, 1},
        {"upgraded: every pay multiplied", 8, 4, 6},  // x8 stadium, x2 tickets
        {"a huge stadium: pays shortened", 15, 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts the menu again, so what the last one left behind must be cleared before
        // the record is filled. The record is set ahead of StartMenu for the same reason as in the
        // other tests: the screen shows what it holds then.
        ResetRunState();
        auto& record = UserStats::Instance();
        record.Level = c.level;
        record.StadiumLevel = c.stadium;
        record.TicketsLevel = c.tickets;
        // The first number of each slot is the player's level, which is what the strength adds up:
        // 3 + 2 + 5 = 10.
        record.TeamStats->PlayerFormation->assign({game::progress::MakeSlot(3, 2, 4),
                                                   game::progress::MakeSlot(2, 1, 5),
                                                   game::progress::MakeSlot(5, 0, 1)});
        StartMenu();
        Tap(*parts.leagueTab);
        auto& panel = *parts.leaguePanel;
        EXPECT_EQ(panel.playerStrengthText->text, "10") << "3 + 2 + 5";
        EXPECT_EQ(panel.playerCountText->text, "3 PLAYERS");
        // The opponent's figures are worked out from the team table rather than written down, so
        // they follow the level of the case.
        int sum = 0, count = 0;
        for (const auto& slot : *game::progress::BotStats::Instance().GetTeam(c.level)->PlayerFormation) {
            sum += slot->Player->Level;
            ++count;
        }
        EXPECT_EQ(panel.opponentStrengthText->text, std::to_string(sum));
        // The singular is for exactly one player.
        EXPECT_EQ(panel.opponentCountText->text,
                  std::to_string(count) + (count == 1 ? " PLAYER" : " PLAYERS"));
        // What the match itself would pay for each result.
        game::progress::GameData data;
        // Scores are given as the player's goals, then the opponent's: 1-0 is a win, 1-1 a draw,
        // 0-1 a loss.
        const struct {
            engine::ui::Label* label;
            glm::vec2 score;
        } pays[] = {{panel.winPayText.Get(), {1, 0}},
                    {panel.drawPayText.Get(), {1, 1}},
                    {panel.lossPayText.Get(), {0, 1}}};
        // The expected text goes through the same reward and shortening functions as the game, so
        // this proves that the labels agree with the match, not that the amounts themselves are
        // right.
        for (const auto& p : pays)
            EXPECT_EQ(p.label->text, game::foundation::ShortNumber(
                                         game::match::GetReward(data, c.stadium, c.tickets, p.score)));
    }
}

TEST_F(LeagueScreenTest, EachTeamsPowerStandsClearOfTheOtherWordsOnItsRow) {
    StartMenu();
    Tap(*parts.leagueTab);
    Steps(2);
    // Where a label's letters are (left-aligned labels: from the rectangle's left edge).
    auto ink = [](const engine::ui::Label& l) {
        auto* r = l.Object().GetComponent<engine::ui::RectTransform>();
        engine::ui::ScreenRect box = r->GetScreenRect();
        // Screen units for each layout unit: a label 200 wide in the layout and 400 on screen
        // gives 2, so text measured at 50 takes up 100. This needs sizeDelta.x to be the label's
        // full width and not zero.
        const float scale = box.Size().x / r->sizeDelta.x;
        // A label with another alignment keeps its whole rectangle, which is at least as strict as
        // long as its text fits inside.
        if (l.alignment == engine::render::TextAlign::Left)
            box.max.x = box.min.x + engine::ui::TextMetrics::MeasureWidth(l.text, l.fontSize, l.bold) * scale;
        return box;
    };
    auto overlap = [](const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
        // Two boxes overlap only if their ranges cross on both axes. Edges that merely touch are
        // clear: 0 to 10 and 10 to 20 do not overlap.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    auto* ranks = parts.leaguePanel->ranksPanel.Get();
    for (auto* row : {ranks->secondRow.Get(), ranks->playerRank.Get()}) {
        SCOPED_TRACE(row->Object().Name());
        auto* power = row->Object().FindChild("Power");
        ASSERT_NE(power, nullptr);
        std::vector<engine::ui::ScreenRect> mine, others;
        for (auto* l : power->GetComponentsInChildren<engine::ui::Label>()) mine.push_back(ink(*l));
        // Both labels must exist in the row, as they are dereferenced unchecked; the tag below is
        // optional and counts with its full rectangle.
        for (const char* name : {"Caption", "Level"})
            others.push_back(ink(*row->Object().FindChild(name)->GetComponent<engine::ui::Label>()));
        if (auto* tag = row->Object().FindChild("Tag"))
            others.push_back(tag->GetComponent<engine::ui::RectTransform>()->GetScreenRect());
        for (const auto& a : mine)
            for (const auto& b : others) EXPECT_FALSE(overlap(a, b));
        const auto back = row->Object().GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        // Only the right edge is held against the row, the side towards which left-aligned text
        // grows.
        for (const auto& a : mine) EXPECT_LE(a.max.x, back.max.x) << "inside its row";
    }
}

}  // namespace
