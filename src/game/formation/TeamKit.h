#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace game::formation {

// A footballer's kit in both teams' colours: one template serves both sides, and the footballer
// puts on its side's colours when its formation sets it up.
class TeamKit : public engine::core::Component {
public:
    struct Part {
        engine::core::Ref<engine::render::MeshRenderer> renderer;
        glm::vec4 playerColor{1.0f};
        glm::vec4 opponentColor{1.0f};
    };
    std::vector<Part> parts;

    void Wear(bool playerSide) {
        for (const Part& p : parts) {
            if (auto* r = p.renderer.Get()) r->color = playerSide ? p.playerColor : p.opponentColor;
        }
    }
};

}  // namespace game::formation
