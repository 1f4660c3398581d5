/*
 * Lays out two texture sheets, one of sponsor signs and one of the digits 0 to 9, and paints them
 * with text and rectangles. The build functions work out the uv rectangles and hand the painting
 * to PaintLater as a callback. Layout and painter don't check each other, so both have to go by
 * the same cell constants and the same order. Signs and KitNumbers each keep one finished sheet in
 * a static and return a reference to it.
 */
#include "game/art/Signs.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextImage.h"
#include "game/art/Palette.h"

namespace game::art {

namespace {
// One sign of the sheet. Its index in kSponsors is also its index in the sheet's cells and colors,
// and the stadium's screen shows cell 0, so the order matters.
struct Sponsor {
    const char* name;
    glm::vec3 background;
    glm::vec3 text;
};

// Made-up brands of the game's world.
const std::array<Sponsor, 7> kSponsors = {{{"PITCHBLOCK", palette::kBoards[0], {1, 1, 1}},
                                           {"KICK COLA", palette::kBoards[2], {1, 1, 1}},
                                           {"GOAL! TV", palette::kBoards[1], {0.1f, 0.1f, 0.15f}},
                                           {"SUPER BOOTS", palette::kBoards[3], {1, 1, 1}},
                                           {"MEGA BANK", palette::kBoards[4], {1, 0.88f, 0.3f}},
                                           {"FIZZ!", palette::kBoards[5], {1, 1, 1}},
                                           {"TURBO", glm::vec3(0.12f), palette::kSpeed}}};

// Eight cells of 512 x 128 make a sheet of 1024 x 512. The seven sponsors leave one cell over,
// which build needs for the plain patch; an eighth sponsor would take it and plain would stay
// zero.
constexpr int kCellW = 512, kCellH = 128, kCols = 2, kRows = 4;

void paintSigns(engine::render::Bitmap& img) {
    // Opaque white everywhere first, because the unused last cell is not painted again and has to
    // stay white.
    std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t{255});
    for (std::size_t i = 0; i < kSponsors.size(); ++i) {
        const Sponsor& s = kSponsors[i];
        // Cells fill row by row from the top: sign 3 is in column 1, row 1, with its corner at
        // (512, 128).
        const int cx = static_cast<int>(i % kCols) * kCellW, cy = static_cast<int>(i / kCols) * kCellH;
        engine::render::FillRect(img, {cx, cy}, {cx + kCellW, cy + kCellH}, glm::vec4(s.background, 1.0f));
        // A light stripe along the bottom, like a printed banner.
        engine::render::FillRect(img, {cx, cy + kCellH - 14}, {cx + kCellW, cy + kCellH - 6},
                                 glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
        engine::render::DrawList2D::Text t;
        t.text = s.name;
        t.min = {static_cast<float>(cx), static_cast<float>(cy)};
        t.max = {static_cast<float>(cx + kCellW), static_cast<float>(cy + kCellH)};
        t.bold = true;
        // As big as fits on one line.
        t.pixelSize = 80.0f;
        // Without a font the size stays at 80. Otherwise a name wider than 472 pixels, which
        // leaves 20 on each side, is scaled down in proportion: 590 wide gives 80 * 472 / 590 =
        // 64.
        if (const auto* font = engine::render::Font::Shared()) {
            const float width = font->Measure(t.text, t.pixelSize, true).x;
            if (width > kCellW - 40) t.pixelSize *= (kCellW - 40) / width;
        }
        t.align = engine::render::TextAlign::Center;
        t.color = glm::vec4(s.text, 1.0f);
        t.outline = 3.0f;
        t.outlineColor = glm::vec4(s.background * 0.6f, 1.0f);
        engine::render::DrawTextInto(img, t);
    }
}

// Turns pixel cells into uv rectangles by dividing by the sheet's size. Cell 7 becomes (0.5, 0.75,
// 1, 1).
SignSheet build() {
    constexpr int width = kCellW * kCols, height = kCellH * kRows;
    SignSheet sheet;
    for (int i = 0; i < kCols * kRows; ++i) {
        const int cx = (i % kCols) * kCellW, cy = (i / kCols) * kCellH;
        const glm::vec4 uv(static_cast<float>(cx) / width, static_cast<float>(cy) / height,
                           static_cast<float>(cx + kCellW) / width, static_cast<float>(cy + kCellH) / height);
        if (i >= static_cast<int>(kSponsors.size())) {
            // The last cell stays white; its middle serves as the plain patch at every mip level.
            const glm::vec2 mid(0.5f * (uv.x + uv.z), 0.5f * (uv.y + uv.w));
            // A small rectangle round the cell's middle, here (0.74, 0.865) to (0.76, 0.885), far
            // from the coloured neighbours that smaller mip levels would mix in.
            sheet.plain = glm::vec4(mid - glm::vec2(0.01f), mid + glm::vec2(0.01f));
            continue;
        }
        sheet.cells.push_back(uv);
        sheet.colors.push_back(kSponsors[static_cast<std::size_t>(i)].background);
    }
    sheet.image = engine::render::PaintLater(width, height, 4, "Signs", paintSigns);
    return sheet;
}

constexpr int kDigitCell = 128;

void paintNumbers(engine::render::Bitmap& img) {
    // Clear pixels stay white so filtering at the digits' edges does not darken them.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    for (int d = 0; d < 10; ++d) {
        engine::render::DrawList2D::Text t;
        t.text = std::to_string(d);
        t.min = {static_cast<float>(d * kDigitCell), 0.0f};
        t.max = {static_cast<float>((d + 1) * kDigitCell), static_cast<float>(kDigitCell)};
        t.pixelSize = 118.0f;
        t.bold = true;
        t.align = engine::render::TextAlign::Center;
        t.color = glm::vec4(1.0f);
        t.outline = 6.0f;
        t.outlineColor = glm::vec4(0.1f, 0.1f, 0.15f, 1.0f);
        engine::render::DrawTextInto(img, t);
    }
}

// The digits stand in one row, so digit 3 spans u from 0.3 to 0.4 over the full height. The sheet
// has no white patch, and plain keeps its default of zero.
SignSheet buildNumbers() {
    SignSheet sheet;
    for (int d = 0; d < 10; ++d) {
        sheet.cells.emplace_back(static_cast<float>(d) / 10.0f, 0.0f, static_cast<float>(d + 1) / 10.0f,
                                 1.0f);
        sheet.colors.emplace_back(1.0f);
    }
    sheet.image = engine::render::PaintLater(kDigitCell * 10, kDigitCell, 4, "KitNumbers", paintNumbers);
    return sheet;
}
}  // namespace

const SignSheet& KitNumbers() {
    static const SignSheet sheet = buildNumbers();
    return sheet;
}

const SignSheet& Signs() {
    static const SignSheet sheet = build();
    return sheet;
}

}  // namespace game::art
