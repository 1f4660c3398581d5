#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "game/foundation/SharedTypes.h"

namespace game::match {

// The ball's particle looks: flames while it burns, sparkles while it is bouncy. A big ball has none.
class BallEffects : public engine::core::Component {
public:
    engine::core::Ref<engine::fx::ParticleSystem> fireEffect;    // set on the template
    engine::core::Ref<engine::fx::ParticleSystem> bounceEffect;  // set on the template

    // Shows and plays (or hides and stops) the effect's particles; None and BigBall do nothing.
    void SetEffect(BallEffect effect, bool active);

private:
    engine::fx::ParticleSystem* getEffect(BallEffect effect) const;
};

}  // namespace game::match
