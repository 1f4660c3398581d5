#pragma once

#include <string>

#include "engine/core/Template.h"
#include "engine/render/Bitmap.h"
#include "game/foundation/SharedTypes.h"
#include "game/foundation/Singleton.h"

namespace game::foundation {

// Turns a level, banner index or power-up kind into a resource path and loads what is stored
// there (null when nothing is). Keeps nothing itself.
class ResourcesPooler : public Singleton<ResourcesPooler> {
public:
    static std::string PlayerPath(int index) { return "PlayerObjects/Player_" + std::to_string(index); }
    static std::string DummyPlayerPath(int index) {
        return "PlayerDummyObjects/DummyPlayer_" + std::to_string(index);
    }
    static std::string BannerPath(int bannerIndex) { return "TeamLogos/Logo_" + std::to_string(bannerIndex); }
    static std::string BallPath(int index) { return "BallObjects/Ball_" + std::to_string(index); }
    static std::string PowerUpPath(CollectablePowerUp type) {
        return "PowerUpObjects/" + getPowerUpName(type);
    }
    static std::string EffectPath(const std::string& v) { return "Effects/" + v; }
    static constexpr const char* PlayerMarkPath = "Other/PlayerMark";

    engine::core::TemplatePtr GetPlayer(int index) const;
    engine::core::TemplatePtr GetDummyPlayer(int index) const;
    engine::render::BitmapPtr GetBannerSprite(int bannerIndex) const;
    engine::core::TemplatePtr GetBall(int index) const;
    engine::core::TemplatePtr GetPowerUp(CollectablePowerUp type) const;
    engine::core::TemplatePtr GetEffect(const std::string& v) const;
    engine::core::TemplatePtr GetPlayerMark() const;

    // The resource name of a power-up kind; unknown values fall back to "BouncyBall".
    static std::string getPowerUpName(CollectablePowerUp type);

private:
    static engine::core::TemplatePtr load(const std::string& path);
};

}  // namespace game::foundation
