/*
 * Drives one match from kick-off to payout. Start sets up the HUD, the ball and both formations,
 * and after that the clock routine, goals, lost balls, pick-ups and delayed calls come back in as
 * callbacks. endByTime and endTutorial raise _isGameEnd before they stop play, and a delayed
 * restart tests it when it fires, because pending delays are not cancelled here. The score decides
 * result and reward, but the record changes only in onContinueButton, which settles once, hands
 * the record to the store and then asks for the menu.
 */
#include "game/match/flow/GameplayManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/foundation/BehaviourExtensions.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/flow/EndScreenPanel.h"
#include "game/match/flow/MatchDiagnostics.h"
#include "game/match/flow/MatchEvents.h"
#include "game/match/flow/MatchReward.h"
#include "game/match/hud/CameraEffects.h"
#include "game/match/hud/GameplayUI.h"
#include "game/match/powerups/CollectablePowerUpSpawner.h"
#include "game/match/teams/DummyFormationMovement.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/match/teams/UserMovement.h"
#include "game/progress/BotStats.h"
#include "game/progress/GameManager.h"
#include "game/progress/Saturating.h"
#include "game/progress/SaveService.h"
#include "game/progress/UserStats.h"

namespace game::match {

using foundation::BehaviourExtensions;
using foundation::GameConfig;

namespace {
// Callbacks handed to the ball, the formations and the HUD outlive nothing, but a contact or a
// delayed call during the scene's teardown must not reach a manager that is already gone.
template <class F>
auto guarded(GameplayManager* self, F f) {
    // The callbacks passed in capture a raw `this`, so the Ref is tested before f runs. The
    // returned lambda takes any arguments, which lets one wrapper fit the goal, power-up,
    // lost-ball and button signatures.
    engine::core::Ref<GameplayManager> ref(self);
    return [ref, f](auto... args) {
        if (ref.Get()) f(args...);
    };
}
}  // namespace

GameplayManager::GameplayManager() = default;

void GameplayManager::Awake() { setDependencies(); }

// Runs from both Awake and Start. The null tests keep pointers that are already set, so the second
// run changes neither of them.
void GameplayManager::setDependencies() {
    // A start straight into a match (first start, --scene match) has not been through the menu,
    // which is where the record is loaded otherwise.
    progress::GameManager::SceneInstance();
    foundation::ObjectPooler::SceneInstance();
    if (!_playerStats) _playerStats = &progress::UserStats::Instance();
    if (!_botStats) _botStats = &progress::BotStats::Instance();
}

void GameplayManager::Start() {
    setDependencies();
    _isGameEnd = false;
    // The opponent is looked up by the player's current level, which a win raises only at
    // settlement. Without a team the banner index falls back to 0 and the bot formation is not
    // initialised below.
    const progress::TeamPtr team = _botStats->GetTeam(_playerStats->Level);
    logos = glm::vec2(static_cast<float>(_playerStats->TeamStats->BannerIndex),
                      team ? static_cast<float>(team->BannerIndex) : 0.0f);
    // The HUD gets the same handler here that the end panel gets later; _isSettled makes it
    // harmless that both lead to one payout.
    if (auto* hud = ui.Get()) hud->SetUI(guarded(this, [this] { onContinueButton(); }), logos);
    spawnBall();
    auto onPlayer = guarded(this, [this](GlobalPowerups p, float t) { onPlayerCollectPowerUp(p, t); });
    auto onOpponent = guarded(this, [this](GlobalPowerups p, float t) { onOpponentCollectPowerUp(p, t); });
    if (auto* f = playerFormation.Get())
        f->Init(true, _playerStats->TeamStats->PlayerFormation, calcs, fieldSize, userMovement.Get(),
                onPlayer);
    if (auto* f = botFormation.Get(); f && team)
        f->Init(false, team->PlayerFormation, calcs, fieldSize, dummyMovement.Get(), onOpponent);
    // Separate from the callbacks given to Init: this one only announces the pick-up and shows the
    // notice, while the effect on play goes through routePowerUp.
    if (auto* f = playerFormation.Get())
        f->onPickedUp = guarded(this, [this](CollectablePowerUp p) { onPickedUp(true, p); });
    if (auto* f = botFormation.Get())
        f->onPickedUp = guarded(this, [this](CollectablePowerUp p) { onPickedUp(false, p); });
    if (GameConfig::Instance().IsInTutorial()) {
        if (auto* hud = ui.Get()) hud->SetTutorial();
    } else {
        // The tutorial starts no countdown, so endByTime never runs there; the player's first goal
        // ends it through endTutorial.
        _countdownValue = gameTime;
        _countDownJob = StartRoutine(0.0f, [this] { return countdownStep(); });
    }
    if (auto* s = powerUpSpawner.Get()) {
        s->Init();
        s->StartSpawning();
    }
    // Play starts only after the ball, both formations and their callbacks are set up, so an early
    // pick-up or goal already finds its handler.
    if (auto* f = playerFormation.Get()) f->StartPlaying();
    if (auto* f = botFormation.Get()) f->StartPlaying();
    MatchDiagnostics::Instance().matches += 1;
    countKickOff();
    foundation::GameSounds::StartCrowd();
    foundation::GameSounds::Play(foundation::Sound::Whistle);
}

// Marks the moment from which onGoal measures how quickly a goal came. Every return to play has to
// pass through here, or the next goal would be measured from an older kick-off.
void GameplayManager::countKickOff() {
    _lastKickOff = Time().time;
    MatchDiagnostics::Instance().kickOffs += 1;
}

// On any early return `ball` is left as it was, empty at first. The other methods test it before
// use, so a match without a ball still runs its clock and ends.
void GameplayManager::spawnBall() {
    if (_isGameEnd) return;
    auto tmpl = foundation::ResourcesPooler::Instance().GetBall(0);
    if (!tmpl) return;
    engine::core::SceneObject* obj = GetEngine().Instantiate(*tmpl, glm::vec3(0.0f, 10.0f, 0.0f));
    if (!obj) return;
    ball = obj->GetComponent<BallObject>();
    if (auto* b = ball.Get()) {
        b->Init(guarded(this, [this](bool isScore) { onGoal(isScore); }));
        b->onLost = guarded(this, [this] { onBallLost(); });
    }
}

namespace {
constexpr glm::vec4 kPlayerNotice{0.20f, 0.72f, 0.32f, 1.0f};
constexpr glm::vec4 kComputerNotice{0.86f, 0.20f, 0.24f, 1.0f};
constexpr glm::vec4 kPlayNotice{0.20f, 0.52f, 0.95f, 1.0f};

// There is no default case, so a compiler with switch warnings on can point at a power-up added
// later without a notice.
const char* noticeFor(CollectablePowerUp p) {
    switch (p) {
        case CollectablePowerUp::FreezeOpponent:
            return "FREEZE!";
        case CollectablePowerUp::MovementSpeed:
            return "SPEED!";
        case CollectablePowerUp::FireBall:
            return "FIRE BALL!";
        case CollectablePowerUp::BigBall:
            return "BIG BALL!";
        case CollectablePowerUp::BouncyBall:
            return "BOUNCY!";
    }
    return "";
}
}  // namespace

void GameplayManager::onPickedUp(bool isPlayer, CollectablePowerUp powerUp) {
    MatchEvents::Instance().Emit(MatchEvent::PowerUp);
    if (auto* hud = ui.Get()) hud->ShowNotice(noticeFor(powerUp), isPlayer ? kPlayerNotice : kComputerNotice);
}

// A ball out of the pitch is a restart the player sees: play stops, the HUD says why, the whistle
// goes and the ball drops on the centre spot; both sides play again a moment later.
void GameplayManager::onBallLost() {
    BallObject* b = ball.Get();
    if (!b) return;
    if (_isGameEnd || b->InGoal() || _outOfPlay) {
        // The match is over, or a restart is on its way already: only the ball goes back.
        b->PutBack();
        return;
    }
    // Stays true until resumeAfterLostBall, so a ball lost again within the 1.5 s pause is only
    // put back and no second resume is scheduled.
    _outOfPlay = true;
    if (auto* f = playerFormation.Get()) f->StopPlaying();
    if (auto* f = botFormation.Get()) f->StopPlaying();
    if (auto* hud = ui.Get()) hud->ShowNotice("BALL OUT!", kPlayNotice, kLostBallPause);
    MatchEvents::Instance().Emit(MatchEvent::Whistle);
    b->ResetBall();
    BehaviourExtensions::Delay(
        *this, [this] { resumeAfterLostBall(); }, kLostBallPause);
}

void GameplayManager::resumeAfterLostBall() {
    // Cleared before the early returns. If a goal during the pause left it set, every later lost
    // ball would only be put back, with no stop, notice or restart.
    _outOfPlay = false;
    if (_isGameEnd) return;
    // A goal scored during the pause has its own restart waiting in onHomeReached; starting the
    // teams here would cut that delay short.
    if (auto* b = ball.Get(); b && b->InGoal()) return;
    if (auto* f = playerFormation.Get()) f->StartPlaying();
    if (auto* f = botFormation.Get()) f->StartPlaying();
    MatchEvents::Instance().Emit(MatchEvent::Whistle);
    countKickOff();
}

// One tick of the clock; the return value is the wait until the next one. With gameTime 60 the
// first step shows 60, the step 60 s later shows 0, and the one after that finds -1 and ends the
// match, so the zero stays up for a full second. The tick sound plays from 10 down to 1. Goals and
// lost balls do not pause the count.
float GameplayManager::countdownStep() {
    if (_countdownValue < 0) {
        endByTime();
        return engine::core::kRoutineDone;
    }
    if (auto* hud = ui.Get()) hud->SetTime(_countdownValue);
    if (_countdownValue > 0 && _countdownValue <= 10) foundation::GameSounds::Play(foundation::Sound::Tick);
    --_countdownValue;
    return 1.0f;
}

void GameplayManager::endByTime() {
    // Raised first, so that a goal or a pending restart arriving from now on changes neither the
    // score nor play.
    _isGameEnd = true;
    foundation::GameSounds::Play(foundation::Sound::FinalWhistle);
    if (auto* f = playerFormation.Get()) f->StopPlaying();
    if (auto* f = botFormation.Get()) f->StopPlaying();
    if (auto* s = powerUpSpawner.Get()) s->Stop();
    MatchEvents::Instance().Emit(MatchEvent::Whistle);
    // The enum value is the array index: Win 0, Draw 1 and Loss 2 match the order of wins, draws
    // and losses in `results`. Reordering MatchResult would mix up the counters.
    MatchDiagnostics::Instance().results[static_cast<std::size_t>(ResultOf(score))] += 1;
    BehaviourExtensions::Delay(
        *this, [this] { showEndGamePanel(); }, kEndPanelDelay);
}

// isScore is true when the player's side scored. It is passed on unchanged to the HUD and to both
// formations, so the bot formation also gets it from the player's point of view.
void GameplayManager::onGoal(bool isScore) {
    if (_isGameEnd) return;
    if (auto* hud = ui.Get()) hud->TriggerGoal(isScore);
    MatchEvents::Instance().Emit(MatchEvent::Goal);
    // With a kick-off at 20.0 and a goal at 24.5 the gap is 4.5 s: within the 6 s limit, past the
    // 3 s one, so it counts as soon but not as very soon.
    MatchDiagnostics::Instance().CountGoal(isScore ? MatchDiagnostics::Player : MatchDiagnostics::Computer,
                                           Time().time - _lastKickOff);
    foundation::GameSounds::Goal(isScore);
    if (isScore)
        score.x += 1.0f;
    else
        score.y += 1.0f;
    if (auto* fx = cameraEffects.Get()) {
        fx->Shake();
        fx->ShowConfette();
    }
    if (auto* hud = ui.Get())
        hud->SetScore(static_cast<std::int32_t>(score.x), static_cast<std::int32_t>(score.y));
    engine::core::log::Info("goal for {} ({}-{})", isScore ? "the player" : "the computer",
                            static_cast<int>(score.x), static_cast<int>(score.y));
    if (auto* f = playerFormation.Get()) f->OnGoal(isScore);
    if (auto* f = botFormation.Get()) f->OnGoal(isScore);
    // The clock keeps running during these 4.5 s. If it runs out first, onHomeReached sees
    // _isGameEnd and does nothing.
    BehaviourExtensions::Delay(
        *this, [this] { onHomeReached(); }, kRestartDelay);
    // Comes after the restart was scheduled; endTutorial raises _isGameEnd, which turns that
    // restart into a no-op. A goal by the computer leaves the tutorial running and restarts play
    // as usual.
    if (GameConfig::Instance().IsInTutorial() && isScore) endTutorial();
}

void GameplayManager::onHomeReached() {
    // Once the match is over nobody plays on and the ball stays where it is, behind the end panel.
    if (_isGameEnd) return;
    if (auto* f = playerFormation.Get()) f->StartPlaying();
    if (auto* f = botFormation.Get()) f->StartPlaying();
    if (auto* b = ball.Get()) b->ResetBall();
    MatchEvents::Instance().Emit(MatchEvent::Whistle);
    countKickOff();
    foundation::GameSounds::Play(foundation::Sound::Whistle);  // play on after the goal
}

// Differs from endByTime in that it adds nothing to the results in MatchDiagnostics and emits no
// Whistle event.
void GameplayManager::endTutorial() {
    _isGameEnd = true;
    foundation::GameSounds::Play(foundation::Sound::FinalWhistle);
    // Goals conceded earlier are dropped: 1-2 at this point becomes 1-0, so the panel, the reward
    // and the record all see a win.
    score = glm::vec2(1.0f, 0.0f);  // the tutorial always ends as a 1 to 0 win
    if (auto* f = playerFormation.Get()) f->StopPlaying();
    if (auto* f = botFormation.Get()) f->StopPlaying();
    if (auto* s = powerUpSpawner.Get()) s->Stop();
    BehaviourExtensions::Delay(
        *this, [this] { showEndGamePanel(); }, kEndPanelDelay);
}

// Shows the reward without paying it; onContinueButton calls getReward again and credits the
// coins.
void GameplayManager::showEndGamePanel() {
    foundation::GameSounds::EndOfMatch(static_cast<int>(score.x), static_cast<int>(score.y));
    auto* hud = ui.Get();
    if (!hud) return;
    if (auto* panel = hud->endGamePanel.Get()) {
        const std::int32_t level = _playerStats->Level;
        // The level has not been raised yet, so the step runs from the level just played to the
        // next one. At kMaxLeagueLevel both ends are the same.
        panel->SetLeagueStep(score.x > score.y, level, std::min(level + 1, progress::kMaxLeagueLevel));
    }
    hud->ShowEndGamePanel(score, logos, score.x > score.y, getReward(),
                          guarded(this, [this] { onContinueButton(); }));
}

std::int32_t GameplayManager::getReward() const {
    return GetReward(gameData, _playerStats->StadiumLevel, _playerStats->TicketsLevel, score);
}

void GameplayManager::onPlayerCollectPowerUp(GlobalPowerups collectable, float time) {
    // The other side's formation is passed on, since a freeze must hit the team that did not
    // collect it.
    routePowerUp(collectable, time, botFormation.Get());
}

void GameplayManager::onOpponentCollectPowerUp(GlobalPowerups collectable, float time) {
    routePowerUp(collectable, time, playerFormation.Get());
}

void GameplayManager::routePowerUp(GlobalPowerups collectable, float time,
                                   PlayFormationController* opponents) {
    // `opponents` matters only for the freeze and may be null, in which case the freeze is
    // skipped. Both ball effects act on the one shared ball, whoever collected them.
    switch (collectable) {
        case GlobalPowerups::FreezeOpponent:
            if (opponents) opponents->OnOpponentUsedPowerup(CollectablePowerUp::FreezeOpponent, time);
            break;
        case GlobalPowerups::BigBall:
            if (auto* b = ball.Get()) b->IncreaseSize(time);
            break;
        case GlobalPowerups::BouncyBall:
            // The computer's bouncy ball works like the player's: a used-up power-up that changed
            // nothing would look broken.
            if (auto* b = ball.Get()) b->SetBouncyBall(time);
            break;
    }
}

void GameplayManager::onContinueButton() {
    // Continue and refresh settle a match once; a second press in the same frame pays nothing.
    if (_isSettled) return;
    _isSettled = true;
    // Copied before a win raises the level, so the result line names the level that was played.
    const std::int32_t level = _playerStats->Level;
    const std::int32_t reward = getReward();
    const MatchResult result = ResultOf(score);
    const std::int32_t coinsBefore = _playerStats->Coins;
    _playerStats->Coins = AddCoins(_playerStats->Coins, reward);
    // Both balances are passed, so their difference is what was really credited. Near the limit
    // that is less than the reward: 2147483600 coins plus 200 stop at 2147483647, a gain of 47.
    GameConfig::Instance().SetPaidReward(coinsBefore, _playerStats->Coins);
    foundation::GameSounds::CoinTick(0);
    switch (result) {
        case MatchResult::Win:
            // The saturating add comes before the cap, because a plain + 1 on the largest integer
            // would overflow before std::min could limit it.
            _playerStats->Level =
                std::min(progress::SaturatingAdd(_playerStats->Level, 1), progress::kMaxLeagueLevel);
            _playerStats->Wins = progress::SaturatingAdd(_playerStats->Wins, 1);
            break;
        case MatchResult::Loss:
            _playerStats->Losses = progress::SaturatingAdd(_playerStats->Losses, 1);
            break;
        case MatchResult::Draw:
            _playerStats->Draws = progress::SaturatingAdd(_playerStats->Draws, 1);
            break;
    }
    const int n = GameConfig::Instance().CountSettledMatch();
    const std::string line = "match " + std::to_string(n) + ": level " + std::to_string(level) + " score " +
                             std::to_string(static_cast<int>(score.x)) + "-" +
                             std::to_string(static_cast<int>(score.y)) + " " + ResultName(result) +
                             " reward " + std::to_string(reward) + " coins " +
                             std::to_string(_playerStats->Coins);
    // Stored at once, not at the next pause: a kill or a power cut must not take the result away.
    // The line is printed once the result is in the file (maybe from the store's writer thread),
    // so what a run printed is never more than the disk holds.
    progress::SaveService().SaveData(_playerStats->ToJSON(), [line] {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        engine::core::log::Info("{}", line);
    });
    foundation::SendGameFinished(score.x);
    foundation::ScenesManager::Instance().RunScene(foundation::SceneType::Menu);
}

}  // namespace game::match
