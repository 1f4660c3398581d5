// Two headless runs of the match scene with one seed and one input script end the same.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KeyInput.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/ball/BallObject.h"
#include "game/match/footballer/FormationPlayerObject.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

using game::match::BallObject;
using game::match::FormationPlayerObject;
using game::match::PlayFormationController;

// Entry order matters: the final checks read index 0 as the ball and 1 and 2 as the roots, so Play
// must push them in that order.
struct Outcome {
    std::vector<glm::vec3> positions;  // the ball, both roots, every footballer
    glm::vec3 ballStart{0.0f};
};

// The empty TestBody makes this fixture a concrete class, so one test can build it by hand twice
// and call Play on each.
class MatchRun : public testing_support::HeadlessTest {
public:
    void TestBody() override {}

    // 60 s of the match scene; the stick follows a fixed script, a new push every 1.5 s.
    Outcome Play() {
        game::scenes::RegisterScenes(Eng());
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
        const glm::vec2 script[] = {{1, 0},  {0, 1},  {-0.7f, 0.7f}, {0, 0},
                                    {0, -1}, {-1, 0}, {0.5f, 1},     {0, 0}};
        auto& keys = Eng().Service<engine::input::KeyInput>();
        Outcome out;
        // At 0.02 s a step, 3000 steps are 60 s and 75 steps are 1.5 s. The eight pushes therefore
        // last 600 steps and the script runs five times; step 600 gives 600 / 75 = 8, which wraps
        // to entry 0.
        for (int step = 0; step < 3000; ++step) {
            if (step % 75 == 0) keys.PadStickEvent(script[(step / 75) % 8]);
            Steps(1);
            if (step == 0) out.ballStart = Eng().FindObjectOfType<BallObject>()->GetTransform().Position();
        }
        out.positions.push_back(Eng().FindObjectOfType<BallObject>()->GetTransform().Position());
        for (auto* f : Eng().FindObjectsOfType<PlayFormationController>()) {
            out.positions.push_back(f->formationParent->GetTransform().Position());
        }
        for (auto* f : Eng().FindObjectsOfType<FormationPlayerObject>()) {
            out.positions.push_back(f->GetTransform().Position());
        }
        return out;
    }
};

TEST(MatchDeterminism, TwoRunsWithOneSeedAndOneInputScriptEndInTheSamePlaces) {
    Outcome first, second;
    {
        // The inner block destroys the first run before the second is built. Its Outcome holds
        // copied positions, so it outlives the scene.
        MatchRun run;
        first = run.Play();
    }
    {
        MatchRun run;
        second = run.Play();
    }
    ASSERT_GE(first.positions.size(), 5u) << "the ball, two roots and the footballers";
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        // Compares bits, not values: even 0.0 against -0.0 counts as a difference, so no rounding
        // drift passes.
        EXPECT_EQ(std::memcmp(&first.positions[i], &second.positions[i], sizeof(glm::vec3)), 0)
            << "entry " << i;
    }
    // Two runs in which nothing moved would also match, so this and the next check demand real
    // movement.
    EXPECT_GT(glm::distance(first.positions[0], first.ballStart), 0.5f) << "the ball was in play";
    EXPECT_GT(glm::length(first.positions[1]) + glm::length(first.positions[2]), 0.5f) << "the sides moved";
}

}  // namespace
