// The match as drawn: with the stick held, every frame shows the team further on, at display
// rates that do not line up with the 50 Hz fixed step, and the simulation is the same with or
// without the smoothing.
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KeyInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/ScenesManager.h"
#include "game/match/footballer/PlayerFormationMark.h"
#include "game/match/teams/PlayFormationController.h"
#include "game/scenes/Scenes.h"
#include "support/TestSupport.h"

namespace {

using engine::render::MeshRenderer;
using engine::render::RenderWorld;

struct Drawn {
    int frames = 0;
    int still = 0;  // frames that showed the footballer where the frame before did
    glm::vec3 simulated{0.0f};
};

class SmoothMotion : public testing_support::HeadlessTest {
public:
    void TestBody() override {}

    Drawn Run(float hz, bool smooth) {
        game::scenes::RegisterScenes(Eng());
        game::foundation::GameConfig::Instance().SetIsInTutorial(false);
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
        auto& world = Eng().Service<RenderWorld>();
        world.smoothMotion = smooth;
        Eng().Tick(0.02f);  // the kick-off: footballers are built
        // The mark under a footballer of the player's: it moves with the block alone (the body
        // also swings with its running animation, every frame).
        const MeshRenderer* body = nullptr;
        engine::core::SceneObject* root = nullptr;
        for (auto* f : Eng().FindObjectsOfType<game::match::PlayFormationController>()) {
            if (!f->IsPlayer() || !f->formationParent) continue;
            root = f->formationParent.Get();
            if (auto* mark = root->GetComponentInChildren<game::match::PlayerFormationMark>())
                body = mark->markImage.Get();
        }
        EXPECT_NE(body, nullptr);
        Drawn d;
        if (!body) return d;
        // Across and up the pitch, a long way from any limit.
        Eng().Service<engine::input::KeyInput>().PadStickEvent({0.6f, 0.5f});
        glm::vec3 last(0.0f);
        const int frames = static_cast<int>(hz * 1.5f);
        for (int i = 0; i < frames; ++i) {
            Eng().Tick(1.0f / hz);
            world.PrepareDraw(Eng().Time().fixedStepFraction);
            const glm::vec3 at(body->DrawWorld()[3]);
            if (i > static_cast<int>(hz * 0.3f)) {  // once the side is under way
                ++d.frames;
                if (glm::distance(at, last) < 1e-4f) ++d.still;
            }
            last = at;
        }
        d.simulated = root->GetTransform().Position();
        return d;
    }
};

TEST(SmoothMotion, WithTheStickHeldEveryDrawnFrameMoves) {
    for (const float hz : {60.0f, 120.0f, 90.0f, 30.0f}) {
        SCOPED_TRACE(hz);
        Drawn plain, smooth;
        {
            SmoothMotion run;
            plain = run.Run(hz, false);
        }
        {
            SmoothMotion run;
            smooth = run.Run(hz, true);
        }
        ASSERT_GT(smooth.frames, 0);
        EXPECT_EQ(smooth.still, 0) << "of " << smooth.frames << " frames";
        if (hz > 50.0f) {
            EXPECT_GT(plain.still, 0) << "drawn at the steps' poses, some frames repeat";
        }
        EXPECT_EQ(plain.simulated, smooth.simulated) << "drawing does not change the simulation";
    }
}

}  // namespace
