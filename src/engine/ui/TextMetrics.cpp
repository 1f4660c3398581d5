/*
 * Measures text with the shared font when there is one and otherwise estimates from a character
 * count, so layout still gets a size. The estimate ignores `bold` and `maxWidth`.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine::ui {

glm::vec2 TextMetrics::Measure(const std::string& utf8, float pixelSize, bool bold, float maxWidth) {
    if (const render::Font* font = render::Font::Shared())
        return font->Measure(utf8, pixelSize, bold, maxWidth);
    // No font: every character 0.6 em wide, no wrapping.
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    // UTF-8 continuation bytes, whose top bits are 10, add no width, so a two-byte letter counts
    // once.
    for (char c : utf8) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            line += 0.6f * pixelSize;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    return {std::max(widest, line), 1.17f * pixelSize * static_cast<float>(lines)};
}

float TextMetrics::MeasureWidth(const std::string& utf8, float pixelSize, bool bold) {
    return Measure(utf8, pixelSize, bold, 0.0f).x;
}

}  // namespace engine::ui
