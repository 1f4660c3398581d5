#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bitmap.h"

namespace engine::core {
class SceneObject;
}
namespace engine::fx {
class ParticleSystem;
}
namespace engine::ui {
class Label;
}
namespace game::formation {
class FormationDummyPlayer;
}

namespace game::menu {

// The moments the menu answers a player's change; `MenuFeedback::onEvent` hears each as it shows.
enum class FeedbackEvent {
    Purchase,        // a bought footballer pops onto its stand
    MergeFly,        // two footballers start flying together
    MergeImpact,     // they meet: flash, burst, the new one pops up
    StadiumUpgrade,  // the new stadium model starts building up
    TicketsUpgrade,  // the tickets card pops
    CoinFly,         // a reward's coins take off
    CoinArrived,     // one coin reaches the counter, which counts on
    CountUpDone,     // the counter shows the new total
};

// Every answer the menu gives to a change passes through here, one operation per event: the
// pictures are made here, and a sound or a buzz joins them in `onEvent`, the one place to hook.
// Effects run on game time and never change the record or the board; a figure or model they
// animate is always left at its own scale.
class MenuFeedback : public engine::core::Component {
public:
    // Scene content: emitters moved to where the effect happens, the canvas object the flying coins
    // cross, their picture, and the colour of each level's burst (entry level - 1).
    engine::core::Ref<engine::fx::ParticleSystem> dust;
    engine::core::Ref<engine::fx::ParticleSystem> burst;
    engine::core::Ref<engine::fx::ParticleSystem> flash;
    engine::core::Ref<engine::core::SceneObject> overlay;
    engine::render::BitmapPtr coinSprite;
    std::vector<glm::vec4> levelColors;

    float popSeconds = 0.35f;
    float flySeconds = 0.2f;
    float buildSeconds = 0.8f;
    float coinSeconds = 0.55f;
    float coinStagger = 0.06f;
    int coinsPerReward = 10;

    std::function<void(FeedbackEvent)> onEvent;

    // A bought footballer: it pops in at its stand in a puff of dust.
    void Purchase(formation::FormationDummyPlayer& figure);
    // Two footballers merged into `merged` (of `level`): copies of the two fly together, flash and
    // burst in the level's colour, the new one pops up and its badge counts up to the level.
    void Merge(formation::FormationDummyPlayer& dragged, formation::FormationDummyPlayer& target,
               formation::FormationDummyPlayer& merged, std::int32_t level);
    // A stadium level bought: the new model builds up from the ground, the card pops.
    void StadiumUpgrade(engine::core::SceneObject* model, engine::core::SceneObject* card);
    // A tickets level bought: the card pops.
    void TicketsUpgrade(engine::core::SceneObject* card);
    // Coins paid by a match: they fly from the middle of the screen, where the end panel showed
    // them, to `counter`, which counts up from `from` to `to` as they land.
    void Reward(engine::ui::Label& counter, std::int32_t from, std::int32_t to);

    // An ease that overshoots a little and settles: 0 at 0, 1 at 1.
    static float BackOut(float t);

private:
    void raise(FeedbackEvent e);
    void pop(engine::core::SceneObject& target, float seconds, float from = 0.0f);
    void puff(engine::fx::ParticleSystem* emitter, const glm::vec3& at, int count,
              const glm::vec4* tint = nullptr);
    engine::core::SceneObject& ghostOf(formation::FormationDummyPlayer& figure);
    void launchCoin(int index, engine::ui::Label& counter, std::int32_t from, std::int32_t to);

    // What the count last wrote: a counter that something else rewrote since (a purchase during
    // the flight) shows the record, and the count leaves it alone.
    std::string _countText;
};

}  // namespace game::menu
