/*
 * Builds two still scenes out of the game's art, with no match logic behind them. Both place
 * footballers through stillFigure, which assembles the limbs into a hierarchy, dresses them and
 * sets a fixed pose, and both add marks, balls and power-ups under one root object that is
 * returned. BuildShowcase sets the looks out in rows and brings its own camera, while
 * BuildMatchLineUp uses formation cells and adds no camera, so it needs one from the scene.
 */
#include "game/scenes/Showcase.h"

#include <map>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/art/FootballerLimbs.h"
#include "game/art/FootballerLook.h"
#include "game/art/Palette.h"
#include "game/art/PropLooks.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

using engine::core::SceneObject;

namespace {
// A still figure for the line-up: the rig's limbs at rest, dressed with the level's look. (The match
// builds its animated rig with BuildFootballerRig and the same dresser.)
void stillFigure(SceneObject& root, int level, bool player) {
    auto& eng = root.GetEngine();
    auto& rig = eng.CreateObject(bones::kRig, &root);
    // The callers put a figure's root 0.5 above the ground. Lowering the rig by the same amount
    // brings its origin back to ground level.
    rig.GetTransform().SetLocalPosition({0, -0.5f, 0});
    std::map<std::string, SceneObject*> made;
    for (const LimbShape& s : FootballerLimbs(LevelScale(level))) {
        // A limb's parent has to come earlier in the list than the limb itself, because `at`
        // throws for a name not made yet. An empty parent name hangs the limb on the rig.
        SceneObject& parent = s.parent.empty() ? rig : *made.at(s.parent);
        auto& o = eng.CreateObject(s.name, &parent);
        o.GetTransform().SetLocalPosition(s.joint);
        DressLimb(o, s, level, player);
        made[s.name] = &o;
    }
    // A touch of life: arms a little out, one knee bent.
    made.at(bones::kUpperArmL)->GetTransform().SetLocalRotation(engine::core::Euler(0, 0, -12));
    // These are local rotations, so turning an upper limb carries the lower one with it: the right
    // forearm's -30 comes on top of the upper arm's -20.
    made.at(bones::kUpperArmR)->GetTransform().SetLocalRotation(engine::core::Euler(-20, 0, 12));
    made.at(bones::kLowerArmR)->GetTransform().SetLocalRotation(engine::core::Euler(-30, 0, 0));
    made.at(bones::kUpperLegL)->GetTransform().SetLocalRotation(engine::core::Euler(-15, 0, 0));
    made.at(bones::kLowerLegL)->GetTransform().SetLocalRotation(engine::core::Euler(20, 0, 0));
}
}  // namespace

engine::core::SceneObject& BuildShowcase(engine::core::Engine& engine) {
    engine::core::Engine::BuildScope scope(engine);
    auto& root = engine.CreateObject("Showcase");
    for (int side = 0; side < 2; ++side) {
        const bool player = side == 0;
        for (int level = 1; level <= 5; ++level) {
            auto& f = engine.CreateObject("Footballer", &root);
            // Levels run along x in steps of 3, from -6 for level 1 to 6 for level 5. The player's
            // row is at z = 0 and the opponent's behind it at 3.5, seen from the camera at z =
            // -20.
            f.GetTransform().SetLocalPosition(
                {-6.0f + 3.0f * static_cast<float>(level - 1), 0.5f, player ? 0.0f : 3.5f});
            // An unturned figure faces +z, so the half turn makes it face the camera.
            f.GetTransform().SetLocalRotation(engine::core::Euler(0, 180, 0));
            stillFigure(f, level, player);
            // The mark hangs on the root and not on the figure, so it lies at ground level and
            // does not take the figure's half turn.
            auto& mark = engine.CreateObject("Mark", &root);
            mark.GetTransform().SetLocalPosition(
                {-6.0f + 3.0f * static_cast<float>(level - 1), 0.0f, player ? 0.0f : 3.5f});
            AddFormationMarkLook(mark, glm::vec4(player ? palette::kPlayerKit : palette::kOpponentKit, 1.0f));
        }
    }
    auto& ice = engine.CreateObject("Ice", &root);
    ice.GetTransform().SetLocalPosition({4.4f, 0.0f, 2.6f});
    AddIceCubeLook(ice, {1.7f, 2.9f, 1.5f});

    for (int kind = 0; kind < 5; ++kind) {
        auto& p = engine.CreateObject("PowerUp", &root);
        // Five kinds, 2.2 apart, fill x from -4.4 to 4.4.
        p.GetTransform().SetLocalPosition({-4.4f + 2.2f * static_cast<float>(kind), 0.0f, -3.2f});
        p.GetTransform().SetLocalRotation(engine::core::Euler(0, 180, 0));
        AddPowerUpLook(p, kind);
    }
    const float ballX[3] = {-2.2f, 0.0f, 2.2f};
    for (int i = 0; i < 3; ++i) {
        auto& ball = engine.CreateObject("Ball", &root);
        ball.GetTransform().SetLocalPosition({ballX[i], 0.5f, -6.0f});
        AddBallLook(ball);
        // The ball at x = -2.2 stays plain, the middle one burns and the one at x = 2.2 shows the
        // bounce effect.
        if (i == 1) AddBallFireLook(ball).SetActive(true);
        if (i == 2) AddBallBounceLook(ball).SetActive(true);
    }
    auto& runner = engine.CreateObject("Trail", &root);
    runner.GetTransform().SetLocalPosition({-4.4f, 0.0f, -6.0f});
    AddRunTrailLook(runner, palette::kSpeed).SetActive(true);
    auto& fire = engine.CreateObject("Fire", &root);
    fire.GetTransform().SetLocalPosition({4.4f, 0.0f, -6.0f});
    AddFireLook(fire, 1.2f);

    auto& cam = engine.CreateObject("ShowcaseCamera", &root);
    auto* c = cam.AddComponent<engine::render::Camera>();
    // The high depth puts this picture in front of the scene's own camera.
    c->depth = 100.0f;
    c->fieldOfView = 58.0f;
    c->clearColor = glm::vec4(palette::kSkyHorizon, 1.0f);
    c->gradientSky = true;
    c->zenithColor = palette::kSkyZenith;
    cam.GetTransform().SetPosition({0.0f, 9.0f, -20.0f});
    // Aim after placing: the direction is taken from where the camera stands.
    cam.GetTransform().LookAt({0.0f, 0.2f, -1.6f});
    return root;
}

engine::core::SceneObject& BuildMatchLineUp(engine::core::Engine& engine) {
    engine::core::Engine::BuildScope scope(engine);
    auto& root = engine.CreateObject("LineUp");
    // Cells as (column, row): the player's rows 0..4 face +z, the computer's rows 5..9 face -z.
    const int cells[10][2] = {{2, 1}, {4, 1}, {5, 1}, {7, 1}, {3, 2}, {6, 2}, {1, 3}, {4, 3}, {8, 3}, {5, 4}};
    for (int side = 0; side < 2; ++side) {
        const bool player = side == 0;
        for (int i = 0; i < 10; ++i) {
            const int col = cells[i][0];
            // The computer's side is the player's mirrored across the halfway line with the column
            // kept: row 1 becomes 8 and row 4 becomes 5.
            const int row = player ? cells[i][1] : 9 - cells[i][1];
            // The grid is centred on the origin: columns 0 and 9 lie at x = -13.725 and 13.725,
            // rows 0 and 9 at z = -24.75 and 24.75. Cell (4, 1) is therefore at (-1.525, -19.25),
            // and its mirror in row 8 at z = 19.25.
            const glm::vec3 at(-13.725f + 3.05f * static_cast<float>(col), 0.0f,
                               -24.75f + 5.5f * static_cast<float>(row));
            // Spreads the levels without randomness, so each build gives the same picture. The
            // player's side repeats 1, 3, 5, 2, 4 and the computer's 4, 1, 3, 5, 2, so each level
            // appears twice a side.
            const int level = 1 + (i * 7 + side * 3) % 5;
            auto& f = engine.CreateObject("Footballer", &root);
            f.GetTransform().SetLocalPosition(at + glm::vec3(0, 0.5f, 0));
            f.GetTransform().SetLocalRotation(engine::core::Euler(0, player ? 0.0f : 180.0f, 0));
            stillFigure(f, level, player);
            auto& mark = engine.CreateObject("Mark", &root);
            mark.GetTransform().SetLocalPosition(at);
            AddFormationMarkLook(mark, glm::vec4(player ? palette::kPlayerKit : palette::kOpponentKit, 1.0f));
        }
    }
    auto& ball = engine.CreateObject("Ball", &root);
    ball.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    AddBallLook(ball);
    // Indexed by the power-up's kind, so the list needs one entry for each pass of the loop below.
    const glm::vec3 spots[5] = {{-9, 0, -6}, {8, 0, -11}, {-4, 0, 9}, {10, 0, 5}, {2, 0, -16}};
    for (int kind = 0; kind < 5; ++kind) {
        auto& p = engine.CreateObject("PowerUp", &root);
        p.GetTransform().SetLocalPosition(spots[kind]);
        AddPowerUpLook(p, kind);
    }
    return root;
}

}  // namespace game::scenes
