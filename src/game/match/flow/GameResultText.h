#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game::match {

// The goal banners: the side that scored spins its banner in; it spins out again two seconds later.
class GameResultText : public engine::core::Component {
public:
    engine::core::Ref<engine::core::SceneObject> playerScoreText;    // at scale zero when hidden
    engine::core::Ref<engine::core::SceneObject> opponentScoreText;  // at scale zero when hidden
    float time = 0.25f;                                              // spin-in and spin-out

    void ShowText(bool isPlayerScore);

private:
    void removeText();
    void spinOut(engine::core::SceneObject& banner);
};

}  // namespace game::match
