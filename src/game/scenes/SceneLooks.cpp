/*
 * Assembles the scenery for the match and the menu, returning structs of pointers that later
 * wiring uses. The match gets one stadium, fixed at build time from the player's level. The menu
 * gets an empty "Stadiums" object whose component builds models on demand and keeps one of them
 * active; other code reaches it by that object's name. Both paths take the player's level through
 * the same clamp.
 */
#include "game/scenes/SceneLooks.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/art/LookTuning.h"
#include "game/art/Palette.h"
#include "game/art/Stadium.h"
#include "game/progress/UserStats.h"
#include "game/scenes/ScreenFraming.h"

namespace game::scenes {

using namespace game::art;  // the art is what the wiring builds from

using engine::core::SceneObject;
namespace tn = tuning;
namespace pl = palette;

namespace {
SceneObject& cameraRig(engine::core::Engine& engine, const char* name, const glm::vec3& pos,
                       const glm::vec3& target, float fov) {
    auto& rig = engine.CreateObject(name);
    auto* cam = rig.AddComponent<engine::render::Camera>();
    cam->fieldOfView = fov;
    cam->clearColor = glm::vec4(pl::kSkyHorizon, 1.0f);
    cam->gradientSky = true;
    cam->zenithColor = pl::kSkyZenith;
    cam->nearClip = 1.0f;
    cam->farClip = 400.0f;
    rig.GetTransform().SetPosition(pos);
    rig.GetTransform().LookAt(target);
    return rig;
}

// A stored level outside the range still yields a model: 0 gives 1, and anything above the top
// level gives the top one.
int stadiumLevel() { return std::clamp(progress::UserStats::Instance().StadiumLevel, 1, tn::kStadiumLevels); }

}  // namespace

// The model of record is picked once the scene has woken: the saved record is loaded by the menu's
// root as it wakes, after the layout has been built, so choosing during the build would see level 1.
void StadiumModels::Start() {
    // A level shown explicitly before start leaves _shown above 0, so it is not replaced by the
    // player's own level here.
    if (showOfRecord && _shown == 0) Show(stadiumLevel());
}

SceneObject& StadiumModels::Show(int level) {
    level = std::clamp(level, 1, tn::kStadiumLevels);
    // Changes the size on the first call only; later calls keep the models already built.
    _models.resize(static_cast<std::size_t>(tn::kStadiumLevels));
    auto& slot = _models[static_cast<std::size_t>(level - 1)];
    if (!slot.Get()) slot = &BuildStadium(Object(), level);
    // Runs over all slots, so the requested model is switched back on if an earlier call hid it.
    for (auto& m : _models) {
        if (auto* o = m.Get()) o->SetActive(o == slot.Get());
    }
    _shown = level;
    return *slot.Get();
}

SceneObject* StadiumModels::Shown() const {
    // Level 3 reads slot 2. A level above 0 means Show has already sized the list, so the index is
    // in range.
    return _shown > 0 ? _models[static_cast<std::size_t>(_shown - 1)].Get() : nullptr;
}

bool ShowStadiumModel(engine::core::Engine& engine, int level) {
    // The name must match the object made in BuildMenuLook, or the lookup fails and the call
    // returns false.
    SceneObject* stadiums = engine.FindObject("Stadiums");
    auto* models = stadiums ? stadiums->GetComponent<StadiumModels>() : nullptr;
    if (!models) return false;
    models->Show(level);
    return true;
}

MatchLook BuildMatchLook(engine::core::Engine& engine) {
    MatchLook look;
    PitchOptions pitchOptions;
    pitchOptions.clothNets = true;
    look.pitch = BuildPitch(engine, nullptr, pitchOptions);
    look.stadium = &BuildStadium(*look.pitch.root, stadiumLevel());
    look.sun = &BuildSun(engine);
    look.camera = &BuildMatchCamera(engine);
    AddFraming(*look.camera, PitchPoints(), tn::kMatchCameraFov);
    return look;
}

MenuLook BuildMenuLook(engine::core::Engine& engine, bool showStadium) {
    MenuLook look;
    PitchOptions pitchOptions;
    pitchOptions.playerGoal = false;  // goals would stand in front of the boards
    pitchOptions.opponentGoal = false;
    look.pitch = BuildPitch(engine, nullptr, pitchOptions);
    look.stadiums = &engine.CreateObject("Stadiums");
    look.stadiumModels = look.stadiums->AddComponent<StadiumModels>();
    // Must be set before the component starts, as Start reads it once to decide whether to show a
    // model.
    look.stadiumModels->showOfRecord = showStadium;
    auto& board = engine.CreateObject("FormationBoard");
    look.stands = BuildBoardStands(board);
    look.sun = &BuildSun(engine);
    look.normalCamera = &cameraRig(engine, "NormalCamera", tn::kMenuCameraPosition, tn::kMenuCameraTarget,
                                   tn::kMenuCameraFov);
    look.leagueCamera = &cameraRig(engine, "LeagueCamera", tn::kLeagueCameraPosition, tn::kLeagueCameraTarget,
                                   tn::kLeagueCameraFov);
    // Leaves the normal camera as the one active rig of the two when the menu opens.
    look.leagueCamera->SetActive(false);
    return look;
}

}  // namespace game::scenes
