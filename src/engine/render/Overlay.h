#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine::render {

// Immediate-mode labels over everything else, for debug read-outs such as the frame rate. Call
// Label every frame it should show; the frame's list is cleared after drawing. Works on the
// current engine; without one the calls do nothing.
class Overlay {
public:
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // pixels from the top-left
    };

    // Colour of the labels that follow (white until set).
    static void SetColor(const glm::vec4& color);
    static glm::vec4 Color();
    static void Label(const Rect& rect, const std::string& text, float fontSize = 14.0f);
};

}  // namespace engine::render
