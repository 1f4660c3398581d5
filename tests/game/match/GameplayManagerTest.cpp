// The match flow on the real match scene, headless, driven by the engine's clock.
#include <limits>

#include "engine/physics/RigidBody.h"
#include "engine/render/FrameDrawing.h"
#include "engine/storage/KeyValueStore.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/SceneType.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/flow/GameplayManager.h"
#include "game/match/flow/MatchDiagnostics.h"
#include "game/match/flow/MatchEvents.h"
#include "game/match/flow/MatchReward.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"
#include "game/scenes/Scenes.h"
#include "support/AnalyticsCapture.h"
#include "support/TestSupport.h"

namespace game::match {

// The match flow's callbacks are private; the tests call them as the ball, the formations and
// the HUD would.
struct GameplayManagerAccess {
    // True means a goal for the player, false one for the computer.
    static void Goal(GameplayManager& m, bool isScore) { m.onGoal(isScore); }
    // This and OpponentPowerUp name the side that collected the power-up, not the side it acts on:
    // a freeze collected here stops the computer.
    static void PlayerPowerUp(GameplayManager& m, GlobalPowerups p, float t) {
        m.onPlayerCollectPowerUp(p, t);
    }
    static void OpponentPowerUp(GameplayManager& m, GlobalPowerups p, float t) {
        m.onOpponentCollectPowerUp(p, t);
    }
    // Writes the score alone, x for the player and y for the computer. No goal event runs, so the
    // HUD text, the celebration and the restart are left out.
    static void SetScore(GameplayManager& m, glm::vec2 s) { m.score = s; }
};

}  // namespace game::match

namespace {

using game::match::GameplayManager;
using game::match::GameplayManagerAccess;
using game::match::PlayFormationController;
using State = PlayFormationController::ControllerMovementState;
using game::progress::UserStats;

// Loads the match scene for each kick-off and moves it on in frames of 1/50 s. The pointers flow
// and hud belong to the loaded scene: Kickoff fills them, and they must not be used once a frame
// has brought in the menu.
class GameplayManagerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        StartFrameServices();
        Eng().Service<engine::render::FrameDrawing>().drawableSize = {540, 960};
        analytics = testing_support::CaptureAnalytics(Eng());
        // The scenes have to be registered before Kickoff can load one by its index.
        game::scenes::RegisterScenes(Eng());
        engine::storage::prefs::SetInt("FirstTime", 1);
    }
    // Loads the match scene and runs its first frame (the kick-off).
    void Kickoff(bool tutorial = false) {
        // GameConfig is a shared instance, so the flag is set at every kick-off, before the load;
        // otherwise an earlier tutorial would carry over.
        game::foundation::GameConfig::Instance().SetIsInTutorial(tutorial);
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
        flow = Eng().FindObjectOfType<GameplayManager>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(flow);
        Frame();
        hud = flow->ui.Get();
        ASSERT_TRUE(hud);
    }
    void Frame() { Eng().Tick(1.0f / 50.0f); }
    void Run(float seconds) { Advance(seconds, 1.0f / 50.0f); }
    UserStats& User() { return UserStats::Instance(); }
    bool PanelShown() const { return hud->endGamePanel->Object().ActiveSelf(); }
    State PlayerState() const { return flow->playerFormation->CurrentState(); }
    State BotState() const { return flow->botFormation->CurrentState(); }
    // Fires the ball at a goal from close in, as a hard shot would.
    void Shoot(bool atOpponentGoal) {
        // The computer's goal lies toward +Z and the player's toward -Z, so one sign turns both
        // the place and the speed around.
        auto* ball = &flow->ball->Object();
        const float dir = atOpponentGoal ? 1.0f : -1.0f;
        ball->GetTransform().SetPosition({0.0f, 0.6f, 21.0f * dir});
        auto* body = ball->GetComponent<engine::physics::RigidBody>();
        body->SetVelocity({0.0f, 0.0f, 30.0f * dir});
        // Spin left over from play is cleared so that it cannot bend the shot.
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        // The second of play is part of the shot: callers must count it when they time what
        // follows the goal.
        Run(1.0f);
    }
    // Uses levels of 1 and 1, so it fits only a user whose stadium and tickets were not raised. It
    // reads the live score, so it needs the match scene still loaded.
    int RewardNow() const { return game::match::GetReward(flow->gameData, 1, 1, flow->Score()); }
    // The raw stored text, so a test can compare what was saved with what is in memory.
    std::string Stored() {
        return engine::storage::prefs::GetString(game::progress::SaveService::userStatsKey);
    }

    // The sink lives through the whole test and gathers events over several kick-offs, which is
    // why the looping test looks at the last one.
    std::shared_ptr<testing_support::CapturingAnalyticsSink> analytics;
    GameplayManager* flow = nullptr;
    game::match::GameplayUI* hud = nullptr;
};

TEST_F(GameplayManagerTest, KickoffBuildsBothSidesSpawnsTheBallAndStartsPlay) {
    Kickoff();
    ASSERT_TRUE(flow->ball);
    EXPECT_TRUE(flow->ball->IsInitialised());
    EXPECT_EQ(PlayerState(), State::Playing);
    EXPECT_EQ(BotState(), State::Playing);
    EXPECT_FALSE(flow->playerFormation->Slots().empty());
    EXPECT_FALSE(flow->botFormation->Slots().empty());
    EXPECT_EQ(hud->timeText->text, "60");
    EXPECT_FALSE(hud->tutorialPanel->ActiveSelf());
    EXPECT_TRUE(hud->playerImage->sprite);
}

TEST_F(GameplayManagerTest, ClockRunsSixtyToZeroEndsAtSixtyOneAndShowsThePanelThreeSecondsLater) {
    Kickoff();
    Run(30.0f);
    EXPECT_EQ(hud->timeText->text, "30");
    Run(30.0f);  // 60 s
    EXPECT_EQ(hud->timeText->text, "0");
    EXPECT_FALSE(flow->IsGameEnd());
    // The clock shows 0 at 60 s but play goes on for one more second. The extra 0.05 s keeps
    // rounding in the summed frames from deciding the result.
    Run(1.05f);  // 61 s
    EXPECT_TRUE(flow->IsGameEnd());
    EXPECT_EQ(PlayerState(), State::Standing);
    EXPECT_EQ(BotState(), State::Standing);
    // About 2.85 s after the end the panel must still be hidden; 0.3 s more makes 3.15 s and it
    // must be there.
    Run(2.8f);
    EXPECT_FALSE(PanelShown());
    Run(0.3f);  // 3 s after the end
    EXPECT_TRUE(PanelShown());
    // The computer plays for real, so the score is whatever it was.
    EXPECT_EQ(hud->endGamePanel->coinsText->text, std::to_string(RewardNow()));
    // The panel has to agree with the HUD, whatever the score came to.
    EXPECT_EQ(hud->endGamePanel->playerTwoScore->text, hud->opponentScore->text);
}

TEST_F(GameplayManagerTest, AGoalCountsShakesCelebratesAndRestartsFourAndAHalfSecondsLater) {
    Kickoff();
    Run(2.0f);
    GameplayManagerAccess::Goal(*flow, true);
    EXPECT_EQ(flow->Score(), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(hud->playerScore->text, "1");
    EXPECT_EQ(hud->opponentScore->text, "0");
    EXPECT_TRUE(flow->cameraEffects->IsShaking());
    EXPECT_FLOAT_EQ(flow->cameraEffects->cameraNoise->amplitudeGain, 2.0f);
    EXPECT_EQ(PlayerState(), State::MovingToStartPosition);
    // The confetti needs some frames before it has particles to count.
    Run(0.5f);
    EXPECT_GT(flow->cameraEffects->confettiEffect->ParticleCount(), 0);
    // 0.5 + 3.8 = 4.3 s is before the restart at 4.5 s, and 0.3 more is after it. The slide home
    // takes 4 s, so the sides stand ready before play goes on.
    Run(3.8f);  // 4.3 s after the goal
    EXPECT_EQ(PlayerState(), State::MovingToStartPosition);
    Run(0.3f);  // 4.6 s
    EXPECT_EQ(PlayerState(), State::Playing);
    EXPECT_EQ(BotState(), State::Playing);
    // After the restart goals count again, this time for the computer.
    GameplayManagerAccess::Goal(*flow, false);
    EXPECT_EQ(hud->opponentScore->text, "1");
}

// A ball out of the pitch is a restart the player sees: play stops, the HUD says so, the ball
// drops on the centre spot, play goes on a moment later; the log and the counters have it.
TEST_F(GameplayManagerTest, ALostBallStopsPlayShowsWhyAndRestartsFromTheCentre) {
    Kickoff();
    Run(2.0f);
    auto& counters = game::match::MatchDiagnostics::Instance();
    // The counters belong to a shared instance and may already hold counts, so the test compares
    // against what it found.
    const int lostBefore = counters.ballsLost, kickOffsBefore = counters.kickOffs;
    std::vector<game::match::MatchEvent> heard;
    // The listener holds a reference to the local list, and MatchEvents outlives the test. It is
    // taken off right after the frame, or a later event would write to a list that is gone.
    game::match::MatchEvents::Instance().listener = [&](game::match::MatchEvent e) { heard.push_back(e); };
    flow->ball->GetTransform().SetPosition({30.0f, 2.0f, 5.0f});  // over the boards and away
    // One frame is enough: the ball is found lost, announced and put back within it.
    Frame();
    game::match::MatchEvents::Instance().listener = nullptr;
    EXPECT_EQ(counters.ballsLost, lostBefore + 1);
    int warned = 0;
    // The message carries the running total, which ties the warning to this loss. Exactly one is
    // wanted, so a repeated warning fails too.
    for (const auto& e : Logged().Entries()) {
        if (e.level == engine::core::log::Level::Warning &&
            e.message.find("lost balls: " + std::to_string(lostBefore + 1)) != std::string::npos)
            ++warned;
    }
    EXPECT_EQ(warned, 1) << "a counted warning in the log";
    EXPECT_EQ(hud->NoticeShown(), "BALL OUT!");
    // The order counts as well: first the ball is out, then the whistle.
    EXPECT_EQ(heard, (std::vector<game::match::MatchEvent>{game::match::MatchEvent::BallOut,
                                                           game::match::MatchEvent::Whistle}));
    EXPECT_EQ(PlayerState(), State::Standing);
    EXPECT_EQ(BotState(), State::Standing);
    const glm::vec3 at = flow->ball->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    EXPECT_GT(at.y, 5.0f) << "dropped from above the centre spot";
    // The tenth of a second over the pause leaves room for the frame in which play restarts.
    Run(GameplayManager::kLostBallPause + 0.1f);
    EXPECT_EQ(PlayerState(), State::Playing);
    EXPECT_EQ(BotState(), State::Playing);
    EXPECT_EQ(counters.kickOffs, kickOffsBefore + 1) << "a restart, counted as one";
}

TEST_F(GameplayManagerTest, GoalsAfterTheEndChangeNothing) {
    Kickoff();
    // The goal at 59.5 s would restart play at 64 s, but the match ends at 61 s. Running 5 s more
    // goes past both moments, so a restart that was not skipped would show.
    Run(59.5f);
    GameplayManagerAccess::Goal(*flow, true);  // the last second still counts
    Run(5.0f);
    ASSERT_TRUE(flow->IsGameEnd());
    const glm::vec2 atEnd = flow->Score();
    // At least 1, not exactly 1, since both sides really play and may have scored on their own.
    EXPECT_GE(atEnd.x, 1.0f);
    const std::string shown = hud->opponentScore->text;
    GameplayManagerAccess::Goal(*flow, false);
    EXPECT_EQ(flow->Score(), atEnd);
    EXPECT_EQ(hud->opponentScore->text, shown);
    EXPECT_EQ(PlayerState(), State::Standing) << "the restart after the last goal is skipped";
}

TEST_F(GameplayManagerTest, ContinueSettlesTheMatchStoresTheRecordAndReportsTheScore) {
    struct Case {
        const char* name;
        int stadium, tickets, level;
        glm::vec2 score;
        int reward;
        int wins, draws, losses, levelAfter;
    };
    // A win adds one level, a draw or a loss none. The last case wins at level 15 and stays there,
    // because that is the top.
    const Case cases[] = {
        {"win at 3/6", 3, 6, 4, {2, 1}, 1600, 1, 0, 0, 5},
        {"draw at 2/9", 2, 9, 4, {1, 1}, 900, 0, 1, 0, 4},
        {"loss at 5/10", 5, 10, 4, {0, 3}, 4800, 0, 0, 1, 4},
        {"win at the top of the league", 1, 1, 15, {1, 0}, 200, 1, 0, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // UserStats is one shared instance, so each case has to start from a fresh record.
        User().ResetToStart();
        User().StadiumLevel = c.stadium;
        User().TicketsLevel = c.tickets;
        User().Level = c.level;
        // Starting with 50 coins shows that the reward is added to them: the first case must end
        // at 1650.
        User().Coins = 50;
        Kickoff();
        GameplayManagerAccess::SetScore(*flow, c.score);
        hud->Refresh_Button();  // settles as Continue does
        EXPECT_EQ(User().Coins, 50 + c.reward);
        EXPECT_EQ(User().Wins, c.wins);
        EXPECT_EQ(User().Draws, c.draws);
        EXPECT_EQ(User().Losses, c.losses);
        EXPECT_EQ(User().Level, c.levelAfter);
        // Compared before the next frame, so the record must be written by the settling itself and
        // not by the change of scene.
        EXPECT_EQ(Stored(), User().ToJSON()) << "stored before the menu loads";
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(analytics->events.back().event, "game_finished");
        EXPECT_EQ(analytics->events.back().Number("score"), c.score.x);
        // The load is only requested here; the match objects stay alive until the next frame
        // carries it out.
        EXPECT_TRUE(Eng().HasPendingSceneLoad());
        Frame();
        EXPECT_FALSE(Eng().FindObjectOfType<GameplayManager>()) << "back in the menu";
    }
}

TEST_F(GameplayManagerTest, TheEndPanelsContinuePaysOnceAndReturnsToTheMenu) {
    Kickoff();
    // The match ends at 61 s and the panel comes at 64 s, so 64.2 s is just past both.
    Run(61.1f + 3.1f);
    ASSERT_TRUE(PanelShown());
    hud->endGamePanel->Continue_Button();
    // Read while the match scene is still loaded, since the change to the menu waits for the next
    // frame.
    const int reward = RewardNow();
    hud->endGamePanel->Continue_Button();  // a second tap in the same frame pays nothing
    // The fresh user starts with no coins, so the total is the reward itself; a second payment
    // would double it.
    EXPECT_EQ(User().Coins, reward);
    // The sides really play, so any result may come out, but it must be entered exactly once.
    EXPECT_EQ(User().Wins + User().Draws + User().Losses, 1);
    EXPECT_EQ(game::foundation::GameConfig::Instance().SettledMatches(), 1);
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(GameplayManagerTest, RefreshSettlesAtTheScoreOfTheMoment) {
    struct Case {
        glm::vec2 score;
        int wins, draws, level, coins;
    };
    // After 2:1 there is one win, level 2 and 200 coins; after 0:0 one draw, still level 1 and 150
    // coins.
    const Case cases[] = {{{2, 1}, 1, 0, 2, 200}, {{0, 0}, 0, 1, 1, 150}};
    for (const auto& c : cases) {
        User().ResetToStart();
        Kickoff();
        // These goals go through the real callback, all within one frame, so a goal must still
        // count while the last one is being celebrated.
        for (int i = 0; i < static_cast<int>(c.score.x); ++i) GameplayManagerAccess::Goal(*flow, true);
        for (int i = 0; i < static_cast<int>(c.score.y); ++i) GameplayManagerAccess::Goal(*flow, false);
        hud->Refresh_Button();
        EXPECT_EQ(User().Wins, c.wins);
        EXPECT_EQ(User().Draws, c.draws);
        EXPECT_EQ(User().Level, c.level);
        EXPECT_EQ(User().Coins, c.coins);
        // Runs the pending load, so the next case kicks off from the menu.
        Frame();
    }
}

TEST_F(GameplayManagerTest, CoinsStopAtTheLargest32BitValue) {
    // Only 5 coins short of the maximum, so the reward cannot fit and the sum has to stop there.
    User().Coins = std::numeric_limits<std::int32_t>::max() - 5;
    User().StadiumLevel = 32;  // only a damaged or edited store gets here
    Kickoff();
    GameplayManagerAccess::Goal(*flow, true);
    hud->Refresh_Button();
    EXPECT_EQ(User().Coins, std::numeric_limits<std::int32_t>::max());
}

// A counter loaded at the top of 32 bits stays there: never a wrap, never a signed overflow.
TEST_F(GameplayManagerTest, CountersAtTheLargest32BitValueStayThere) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // A pointer to member picks the counter that each score would raise: 1:0 goes to Wins, 0:1 to
    // Losses, 1:1 to Draws.
    const struct {
        glm::vec2 score;
        std::int32_t game::progress::UserStats::*counter;
    } cases[] = {
        {{1, 0}, &game::progress::UserStats::Wins},
        {{0, 1}, &game::progress::UserStats::Losses},
        {{1, 1}, &game::progress::UserStats::Draws},
    };
    for (const auto& c : cases) {
        User().ResetToStart();
        User().Wins = User().Losses = User().Draws = kMax;
        Kickoff();
        GameplayManagerAccess::SetScore(*flow, c.score);
        hud->Refresh_Button();
        EXPECT_EQ(User().*c.counter, kMax);
        game::progress::UserStats stored;
        // The stored text is read back into a separate object, so the check covers what a later
        // start would load and not only the value in memory.
        ASSERT_TRUE(stored.FromJSON(Stored()));
        EXPECT_EQ(stored.*c.counter, kMax) << "stored as it is, not wrapped";
        Frame();
    }
}

TEST_F(GameplayManagerTest, TutorialHasNoClockAndEndsOneNilAtThePlayersFirstGoal) {
    Kickoff(true);
    EXPECT_TRUE(hud->tutorialPanel->ActiveSelf());
    // A running clock would show 55 by now.
    Run(5.0f);
    EXPECT_EQ(hud->timeText->text, "60") << "no clock runs";
    Shoot(false);
    // At least 1, because the computer plays for real and may have scored before the shot.
    EXPECT_GE(flow->Score().y, 1.0f);
    EXPECT_EQ(hud->opponentScore->text, std::to_string(static_cast<int>(flow->Score().y)));
    EXPECT_FALSE(flow->IsGameEnd()) << "the opponent's goal does not end it";
    // With the second inside Shoot this is more than the 4.5 s a restart takes.
    Run(4.0f);  // play has restarted
    Shoot(true);
    EXPECT_EQ(hud->playerScore->text, "1");
    EXPECT_TRUE(flow->IsGameEnd());
    EXPECT_EQ(PlayerState(), State::Standing);
    // Shoot has used 1 s, so this is at most 2.5 s after the goal. One second more makes 3.5 s
    // from the shot, enough if the ball went in within its first half second.
    Run(1.5f);
    EXPECT_FALSE(PanelShown()) << "the panel waits 3 s after the end";
    Run(1.0f);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(hud->endGamePanel->playerOneScore->text, "1");
    // The computer has scored by now, yet the panel shows 0: the tutorial ends as a fixed 1:0, not
    // at the live score.
    EXPECT_EQ(hud->endGamePanel->playerTwoScore->text, "0");
    EXPECT_TRUE(hud->endGamePanel->winImage->ActiveSelf());
    // 5.5 s after the shot, so the restart at 4.5 s has had its chance to run.
    Run(2.0f);  // past the restart the deciding goal scheduled
    EXPECT_EQ(PlayerState(), State::Standing) << "nobody plays on behind the end panel";
    EXPECT_EQ(BotState(), State::Standing);
    EXPECT_TRUE(flow->ball->InGoal()) << "the ball stays where it went in";
    hud->endGamePanel->Continue_Button();
    // Settling follows the 1:0 on the panel: 200 coins, one win and one level up, where a draw
    // would have paid 150.
    EXPECT_EQ(User().Coins, 200);
    EXPECT_EQ(User().Wins, 1);
    EXPECT_EQ(User().Level, 2);
}

TEST_F(GameplayManagerTest, PowerUpsActOnTheRightSideOrOnTheBall) {
    using game::BallEffect;
    using game::GlobalPowerups;
    Kickoff();
    GameplayManagerAccess::PlayerPowerUp(*flow, GlobalPowerups::FreezeOpponent, 3.0f);
    EXPECT_EQ(BotState(), State::Frozen);
    EXPECT_EQ(PlayerState(), State::Playing);
    // The computer is itself frozen at this point, and its power-up still reaches the player's
    // side.
    GameplayManagerAccess::OpponentPowerUp(*flow, GlobalPowerups::FreezeOpponent, 3.0f);
    EXPECT_EQ(PlayerState(), State::Frozen);

    struct Case {
        const char* name;
        bool player;
        GlobalPowerups powerUp;
        BallEffect effect;
    };
    const Case cases[] = {
        {"player's big ball", true, GlobalPowerups::BigBall, BallEffect::BigBall},
        {"computer's big ball", false, GlobalPowerups::BigBall, BallEffect::BigBall},
        {"player's bouncy ball", true, GlobalPowerups::BouncyBall, BallEffect::Bounce},
        {"computer's bouncy ball works the same", false, GlobalPowerups::BouncyBall, BallEffect::Bounce},
    };
    for (const auto& c : cases) {
        // The cases share one ball and repeat its effects, so it is reset first. The check after
        // it makes sure that an effect left from the last case cannot pass for a new one.
        flow->ball->ResetBall();
        ASSERT_FALSE(flow->ball->HasEffect(c.effect)) << c.name;
        if (c.player)
            GameplayManagerAccess::PlayerPowerUp(*flow, c.powerUp, 3.0f);
        else
            GameplayManagerAccess::OpponentPowerUp(*flow, c.powerUp, 3.0f);
        // Effects on the ball are the same whichever side collected them, unlike the freeze, which
        // depends on the collector.
        EXPECT_TRUE(flow->ball->HasEffect(c.effect)) << c.name;
    }
}

}  // namespace
