#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine::render {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Screen-space drawing for one frame, in pixels from the top-left corner of the drawable.
// The UI and the overlay fill it; the renderer draws it after the 3-D scene, in order.
struct DrawList2D {
    struct Quad {
        glm::vec2 min{0.0f};  // top-left
        glm::vec2 max{0.0f};  // bottom-right
        glm::vec4 color{1.0f};
        BitmapPtr image;                       // null: flat colour
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
        float rotationDeg = 0.0f;              // about the quad's centre
    };
    struct Text {
        std::string text;     // UTF-8
        glm::vec2 min{0.0f};  // layout rectangle
        glm::vec2 max{0.0f};
        float pixelSize = 25.0f;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        TextAlign align = TextAlign::TopLeft;
        bool bold = false;
        float outline = 0.0f;  // outline width in pixels, 0 for none
        glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    };
    // One item in draw order.
    struct Item {
        bool isText = false;
        Quad quad;
        Text text;
    };

    std::vector<Item> items;

    void Clear() { items.clear(); }
    // Filled in place: no temporary Item (GCC 12 at -O3 misreads a braced temporary's members).
    void AddQuad(const Quad& q) { items.emplace_back().quad = q; }
    void AddText(const Text& t) {
        Item& item = items.emplace_back();
        item.isText = true;
        item.text = t;
    }
};

enum class BillboardShape : std::uint8_t {
    Puff,   // soft round blob (smoke, dust, trails)
    Card,   // solid square (paper bits, shards)
    Spark,  // bright core fading out (fire, sparkles)
};

// Camera-facing sprites in world space (particles). Drawn blended after opaque geometry.
struct BillboardList {
    struct Billboard {
        glm::vec3 position{0.0f};
        float size = 1.0f;
        glm::vec4 color{1.0f};
        float rotationDeg = 0.0f;
        bool additive = false;
        BillboardShape shape = BillboardShape::Puff;
    };
    std::vector<Billboard> items;
    void Clear() { items.clear(); }
};

}  // namespace engine::render
