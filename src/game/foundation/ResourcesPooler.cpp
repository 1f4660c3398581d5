/*
 * Loads the game's templates and banner images from the engine's resource catalogue. Each getter
 * builds a path from its index, kind or name with the path helpers of the class; templates then go
 * through load, while banners ask the catalogue for an image directly. Nothing is cached here, so
 * each call goes to the catalogue again.
 */
#include "game/foundation/ResourcesPooler.h"

#include "engine/services/ResourceCatalogue.h"

namespace game::foundation {

engine::core::TemplatePtr ResourcesPooler::load(const std::string& path) {
    // With no engine running the result is null, the same as for a missing resource, so callers
    // need one check.
    if (!engine::core::Engine::Current()) return nullptr;
    return engine::services::ResourceCatalogue::Current().LoadTemplate(path);
}

engine::core::TemplatePtr ResourcesPooler::GetPlayer(int index) const { return load(PlayerPath(index)); }
engine::core::TemplatePtr ResourcesPooler::GetDummyPlayer(int index) const {
    return load(DummyPlayerPath(index));
}
engine::core::TemplatePtr ResourcesPooler::GetBall(int index) const { return load(BallPath(index)); }
engine::core::TemplatePtr ResourcesPooler::GetPowerUp(CollectablePowerUp type) const {
    return load(PowerUpPath(type));
}
engine::core::TemplatePtr ResourcesPooler::GetEffect(const std::string& v) const {
    return load(EffectPath(v));
}
engine::core::TemplatePtr ResourcesPooler::GetPlayerMark() const { return load(PlayerMarkPath); }

engine::render::BitmapPtr ResourcesPooler::GetBannerSprite(int bannerIndex) const {
    if (!engine::core::Engine::Current()) return nullptr;
    return engine::services::ResourceCatalogue::Current().LoadImage(BannerPath(bannerIndex));
}

// These names are the last part of the paths PowerUpPath builds, so they must match the stored
// resources.
std::string ResourcesPooler::getPowerUpName(CollectablePowerUp type) {
    switch (type) {
        case CollectablePowerUp::BouncyBall:
            return "BouncyBall";
        case CollectablePowerUp::FireBall:
            return "FireBall";
        case CollectablePowerUp::MovementSpeed:
            return "MovementSpeed";
        case CollectablePowerUp::FreezeOpponent:
            return "FreezeOpponent";
        case CollectablePowerUp::BigBall:
            return "BigBall";
        default:
            return "BouncyBall";
    }
}

}  // namespace game::foundation
