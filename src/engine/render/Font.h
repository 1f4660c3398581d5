#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/Image.h"

namespace engine::render {

// Where an asset file is: $PITCHBLOCK_ASSETS, then assets/ beside the executable, then the
// system's DejaVu folder (fonts only). Empty when none has it.
std::filesystem::path FindAsset(const std::string& fileName);

// The UI font: DejaVu Sans regular and bold, baked once into one signed-distance atlas so text of
// any size (and its outline) is drawn from a single texture. A white patch in the atlas lets flat
// quads share that texture, so text and panels batch into one draw.
class Font {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  // top-left of the quad from the pen on the baseline, in baked pixels
        glm::vec2 size{0.0f};    // quad size in baked pixels
        float advance = 0.0f;    // in baked pixels
    };
    // The shared font, loaded on first use; null (and logged once) when no font file is found.
    static const Font* Shared();

    // Loads and bakes; false when the files cannot be read or parsed.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold);

    const ImagePtr& Atlas() const { return _atlas; }
    glm::vec2 WhiteUv() const { return _whiteUv; }
    float BakeSize() const { return kBakeSize; }
    // Distance in atlas units (0..1 of the stored value) that one baked pixel spans.
    float SdfUnitsPerPixel() const { return kPixelDistScale / 255.0f; }
    float SdfEdge() const { return kOnEdge / 255.0f; }

    const Glyph* Find(std::uint32_t codepoint, bool bold) const;
    float Kerning(std::uint32_t a, std::uint32_t b, bool bold) const;
    float LineHeight(float pixelSize, bool bold) const;
    float Ascent(float pixelSize, bool bold) const;

    // One positioned glyph quad in screen pixels.
    struct PlacedGlyph {
        glm::vec2 min, max, uvMin, uvMax;
    };
    // Lays `text` out in its rectangle: explicit '\n' breaks, word wrap at the rectangle's width,
    // alignment per `text.align`. Calls `emit` per visible glyph.
    void Layout(const DrawList2D::Text& text, const std::function<void(const PlacedGlyph&)>& emit) const;
    // Size of the laid out block in pixels (no wrapping when maxWidth <= 0).
    glm::vec2 Measure(const std::string& text, float pixelSize, bool bold, float maxWidth = 0.0f) const;

    ~Font();

private:
    static constexpr float kBakeSize = 40.0f;
    static constexpr int kPadding = 7;
    static constexpr float kOnEdge = 150.0f;
    static constexpr float kPixelDistScale = 18.0f;

    struct Line {
        std::u32string text;
        float width = 0.0f;
    };
    std::vector<Line> breakLines(const std::string& text, float scale, bool bold, float maxWidth) const;
    float lineWidth(const std::u32string& text, float scale, bool bold) const;

    struct Face;
    std::unique_ptr<Face> _faces[2];
    ImagePtr _atlas;
    glm::vec2 _whiteUv{0.0f};
};

std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine::render
