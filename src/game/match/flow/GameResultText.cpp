#include "game/match/flow/GameResultText.h"

#include <glm/gtx/norm.hpp>

#include "engine/fx/Tweener.h"
#include "game/foundation/BehaviourExtensions.h"

namespace game::match {

namespace tween = engine::fx::tween;

void GameResultText::ShowText(bool isPlayerScore) {
    removeText();
    engine::core::SceneObject* target = isPlayerScore ? playerScoreText.Get() : opponentScoreText.Get();
    if (target) {
        tween::Rotate(*target, glm::vec3(0.0f, 0.0f, 1.0f), 360.0f, time);
        tween::Scale(*target, glm::vec3(1.0f), time);
    }
    // Each banner schedules its own removal; none is ever cancelled, so a later goal's banner may
    // be taken down by the earlier removal.
    foundation::BehaviourExtensions::Delay(
        *this, [this] { removeText(); }, time + 2.0f);
}

void GameResultText::removeText() {
    if (auto* p = playerScoreText.Get()) spinOut(*p);
    if (auto* o = opponentScoreText.Get()) spinOut(*o);
}

void GameResultText::spinOut(engine::core::SceneObject& banner) {
    if (glm::length2(banner.GetTransform().LocalScale()) < 1e-10f) return;
    tween::Kill(banner);
    tween::Rotate(banner, glm::vec3(0.0f, 0.0f, -1.0f), 360.0f, time);
    tween::Scale(banner, glm::vec3(0.0f), time);
}

}  // namespace game::match
