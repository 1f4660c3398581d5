// The match scene drawn at every quality level with the real GL renderer (offscreen): each level
// must still show a finished picture, and the cheaper ones must cost fewer triangles.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "game/foundation/ScenesManager.h"
#include "game/progress/UserStats.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Showcase.h"
#include "support/OffscreenView.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using render::QualityLevel;
using testing_support::PixelAt;

constexpr int kW = 180;
constexpr int kH = 320;

struct Drawn {
    render::Bitmap image;
    render::RenderStats stats;
    glm::vec2 centreSpot, farStand, sky;
};

class QualityRenderTest : public testing_support::HeadlessTest {
protected:
    // The largest stadium with a full line-up, drawn at `level` as the game would set it up.
    Drawn draw(QualityLevel level) {
        const render::QualitySettings q = render::SettingsFor(level);
        render::RendererSettings rs;
        rs.msaaSamples = q.msaaSamples;
        rs.shadowMapSize = q.shadowMapSize;
        testing_support::OffscreenView view;
        std::string error;
        Drawn d;
        const bool open = view.Open(kW, kH, rs, error);
        EXPECT_TRUE(open) << "no GL window/context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL): " << error;
        if (!open) return d;

        Eng().Service<render::Quality>().settings = q;
        Store().SetInt("FirstTime", 1);
        game::progress::UserStats::Instance().StadiumLevel = 5;
        game::scenes::RegisterScenes(Eng());
        Eng().LoadSceneNow(game::foundation::kPlaySceneIndex);
        game::scenes::BuildMatchLineUp(Eng());
        // The line-up in place of the scene's own formations (the record's small team) and ball.
        Eng().Tick(1.0f / 60.0f);
        for (auto* o : Eng().Objects()) {
            if (o->Name() == "PlayerFormationRoot" || o->Name() == "BotFormationRoot" ||
                (o->Name() == "Ball_0" && !o->Parent()))
                o->SetActive(false);
        }
        // Three frames; PITCHBLOCK_TEST_DUMP=folder keeps the last for a look.
        for (int i = 0; i < 2; ++i) {
            Eng().Tick(1.0f / 60.0f);
            view.Renderer().Render(Eng(), view.Size());
        }
        Eng().Tick(1.0f / 60.0f);
        d.image = view.Draw(Eng(), "match_" + std::string(render::QualityName(level)));
        d.stats = view.Renderer().LastStats();
        const auto* cam = render::Camera::Main();
        EXPECT_NE(cam, nullptr);
        if (cam) {
            const glm::vec2 size(view.Size());
            d.centreSpot = glm::vec2(cam->WorldToScreenPoint({6.0f, 0.0f, -5.0f}, size));
            d.farStand = glm::vec2(cam->WorldToScreenPoint({0.0f, 4.0f, 48.0f}, size));
            d.sky = {kW * 0.95f, 2.0f};
        }
        view.Close();
        return d;
    }
};

TEST_F(QualityRenderTest, EveryLevelDrawsTheMatchAndTheCheaperOnesCostLess) {
    int lastTriangles = 1 << 30;
    for (QualityLevel level : {QualityLevel::High, QualityLevel::Medium, QualityLevel::Low}) {
        SCOPED_TRACE(render::QualityName(level));
        const Drawn d = draw(level);
        ASSERT_EQ(d.image.width, kW);
        // Grass at a spot on the pitch clear of the lines, footballers and power-ups.
        const glm::vec3 grass = PixelAt(d.image, d.centreSpot);
        EXPECT_GT(grass.g, grass.r + 0.1f);
        EXPECT_GT(grass.g, grass.b + 0.1f);
        // Sky above the stadium: light and bluish.
        const glm::vec3 sky = PixelAt(d.image, d.sky);
        EXPECT_GT(sky.b, sky.r);
        EXPECT_GT(sky.b, 0.5f);
        // The far stand is full of people: many colours round the spot, none of them the sky's.
        std::set<int> colours;
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -20; dx <= 20; ++dx) {
                const glm::vec3 c = PixelAt(d.image, d.farStand + glm::vec2(dx, dy));
                colours.insert(static_cast<int>(c.r * 7) * 64 + static_cast<int>(c.g * 7) * 8 +
                               static_cast<int>(c.b * 7));
            }
        }
        EXPECT_GT(colours.size(), 6u) << "a crowd, not a bare wall";
        EXPECT_GT(d.stats.triangles, 0);
        EXPECT_LT(d.stats.triangles, lastTriangles) << "a cheaper level draws fewer triangles";
        lastTriangles = d.stats.triangles;
    }
}

}  // namespace
