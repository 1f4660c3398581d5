#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::core {
class Engine;
}
namespace engine::ui {
class Label;
}

namespace game::foundation {

// A short notice near the bottom of the screen, above every scene: a rounded dark panel with a
// warning badge and the text. It lives on its own canvas that survives scene loads and hides
// itself after `showSeconds` of real time (pauses and slow motion do not stretch it).
class Toast : public engine::core::Component {
public:
    float showSeconds = 5.0f;

    // Shows `text` on the one toast of the run, building it on first use.
    static Toast& Show(engine::core::Engine& engine, const std::string& text);

    void Update() override;

    const std::string& Text() const { return _text; }
    bool IsShowing() const;

private:
    void build();

    std::string _text;
    float _left = 0.0f;
    engine::core::Ref<engine::ui::Label> _label;
    bool _built = false;
};

}  // namespace game::foundation
