// A fixed-seed headless match world must end in exactly the same state every run.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/render/FrameDrawing.h"
#include "game/foundation/ResourcesPooler.h"
#include "game/foundation/ScenesManager.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

using engine::core::SceneObject;

// The same in release and sanitizer builds. A change to the simulation that moves it must be meant:
// update this constant in the same commit and say why.
constexpr std::uint64_t kPinnedHash = 0x6320ee671ce6d6d1ull;

class DeterminismRun : public testing_support::HeadlessTest {
public:
    void TestBody() override {}

    // Ball and two footballers in play for 12 s of game time; returns a hash of the positions of the
    // bodies in collision.
    // `drawn` false runs it as a headless game does, with no frame drawn.
    std::uint64_t Play(bool drawn = true) {
        Eng().Service<engine::render::FrameDrawing>().drawn = drawn;
        game::scenes::RegisterScenes(Eng());
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
        auto& rp = game::foundation::ResourcesPooler::Instance();
        SceneObject* ball = Eng().Instantiate(*rp.GetBall(0), {0, 10, 0});
        SceneObject* a = Eng().Instantiate(*rp.GetPlayer(0), {-3, 0.5f, -6});
        SceneObject* b = Eng().Instantiate(*rp.GetPlayer(4), {3, 0.5f, 6});
        ball->GetComponent<engine::physics::RigidBody>()->SetVelocity({7, 0, 11});
        for (int step = 0; step < 600; ++step) {
            // The footballers chase the ball the way a driver moves a formation root.
            for (SceneObject* f : {a, b}) {
                glm::vec3 p = f->GetTransform().Position();
                glm::vec3 to = ball->GetTransform().Position() - p;
                to.y = 0;
                const float d = glm::length(to);
                if (d > 0.01f) f->GetTransform().SetPosition(p + to / d * std::min(d, 0.12f));
            }
            Steps(1);
        }
        std::uint64_t h = 1469598103934665603ull;
        // Only what the simulation moves: a label or a look added to the scene is not a change to it,
        // nor are limbs the animation poses out of collision (headless, they wait for their pose).
        for (SceneObject* o : Eng().Objects()) {
            const auto* body = o->GetComponent<engine::physics::RigidBody>();
            if (!body || !body->IsColliding()) continue;
            const glm::vec3 p = o->GetTransform().Position();
            std::uint32_t bits[3];
            std::memcpy(bits, &p, sizeof bits);
            for (std::uint32_t v : bits) h = (h ^ v) * 1099511628211ull;
        }
        return h;
    }
};

TEST(Determinism, AFixedSeedMatchWorldHashesTheSameEveryRun) {
    std::uint64_t first = 0, second = 0;
    {
        DeterminismRun run;
        first = run.Play();
    }
    {
        DeterminismRun run;
        second = run.Play();
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kPinnedHash) << std::hex << "the simulation changed: now 0x" << first;
}

// Whether frames are drawn never changes the simulation: a headless run plays as a windowed one.
TEST(Determinism, AnUndrawnRunHashesAsADrawnOne) {
    DeterminismRun run;
    const std::uint64_t undrawn = run.Play(false);
    EXPECT_EQ(undrawn, kPinnedHash) << std::hex << "undrawn: 0x" << undrawn;
}

}  // namespace
