#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine::ui {

// Text sizes in the renderer's UI font, for layout (fitting a label into its box). Falls back
// to an average advance of 0.6 em per character when no font could be loaded.
class TextMetrics {
public:
    // Width of the widest line of `utf8` at `pixelSize`, without wrapping.
    static float MeasureWidth(const std::string& utf8, float pixelSize, bool bold = false);
    // Size of the block when wrapped at `maxWidth` (no wrapping when it is 0).
    static glm::vec2 Measure(const std::string& utf8, float pixelSize, bool bold = false,
                             float maxWidth = 0.0f);
};

}  // namespace engine::ui
