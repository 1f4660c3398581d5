#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList2D.h"

namespace engine::render {

// Where an asset file is: $ENGINE_ASSETS, then assets/ beside the executable, then the
// system's DejaVu folder (fonts only). Empty when none has it.
std::filesystem::path FindAsset(const std::string& fileName);

// The UI font: DejaVu Sans regular and bold, baked once into one signed-distance atlas so text of
// any size (and its outline) is drawn from a single texture. A white patch in the atlas lets flat
// quads share that texture, so text and panels batch into one draw.
//
// Baking the distance fields is slow, so the build bakes them once into an atlas file shipped in
// the assets (see SaveBaked); it is only used when it was baked from the same font files. Measuring
// text needs only the metrics: the atlas is made (read or baked) on the first call that draws.
class Font {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  // top-left of the quad from the pen on the baseline, in baked pixels
        glm::vec2 size{0.0f};    // quad size in baked pixels
        float advance = 0.0f;    // in baked pixels
    };
    // The atlas file the build bakes into the assets.
    static constexpr const char* kBakedAtlasFile = "UiFont.atlas";
    // The shared font, loaded on first use; null (and logged once) when no font file is found.
    static const Font* Shared();

    // Reads both faces and their metrics; false when the files cannot be read or parsed. The
    // atlas comes later, from `baked` when that file was made from these fonts, else baked here.
    bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
              const std::filesystem::path& baked = {});
    // Writes the atlas with its glyph boxes for a later Load; false when the file cannot be written.
    bool SaveBaked(const std::filesystem::path& file) const;
    // Whether the atlas has been made, and whether it came from a baked file.
    bool HasAtlas() const;
    bool AtlasFromFile() const { return _atlasFromFile; }

    // Held by the caller while it reads the pixels: the atlas may be dropped meanwhile.
    BitmapPtr Atlas() const;
    // Lets the atlas's pixels go when they can be read again from the baked file (low memory); the
    // next call that draws reads them back. False when there is nothing that can be let go.
    bool DropAtlas() const;
    std::size_t AtlasBytes() const;
    glm::vec2 WhiteUv() const;
    float BakeSize() const { return kBakeSize; }
    // Distance in atlas units (0..1 of the stored value) that one baked pixel spans.
    float SdfUnitsPerPixel() const { return kPixelDistScale / 255.0f; }
    float SdfEdge() const { return kOnEdge / 255.0f; }

    const Glyph* Find(std::uint32_t codepoint, bool bold) const;  // advance always; boxes once drawn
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

    Font();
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
    void ensureAtlas() const;
    bool readBaked(const std::filesystem::path& file) const;
    void bake() const;
    std::uint64_t key() const;

    std::unique_ptr<Face> _faces[2];
    std::filesystem::path _bakedFile;
    // Made on first use by a const caller, and again after a drop: painters on other threads may
    // ask for it beside the drawing thread. The glyph boxes are set once, with the first atlas.
    mutable std::mutex _atlasMutex;
    mutable BitmapPtr _atlas;
    mutable glm::vec2 _whiteUv{0.0f};
    mutable std::atomic<bool> _atlasFromFile{false};
    mutable bool _boxesFromFile = false;
};

std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine::render
