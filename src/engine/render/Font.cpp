/*
 * Turns UTF-8 strings into measured lines and positioned glyph quads that sample one
 * single-channel distance-field atlas. Load comes first: it fills a glyph table per face with
 * advances, and that is enough for measuring and line breaking. Glyph boxes and pixels wait for
 * ensureAtlas, which reads the baked file when its key matches and otherwise bakes from the
 * outlines; Layout and Atlas both go through it. SaveBaked writes the same state in the byte order
 * that readBaked expects, so the two must change together. The atlas pointer and the white point
 * are shared between threads under _atlasMutex.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <SDL.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/render/AssetFile.h"

namespace engine::render {

namespace log = engine::core::log;

// On Android the name comes back unchecked, so a non-empty result does not prove there that the
// file exists. Elsewhere a path is returned only after exists() confirmed it.
std::filesystem::path FindAsset(const std::string& fileName) {
#ifdef __ANDROID__
    // Packed into the app: SDL's file layer reads the name from the app's assets.
    return fileName;
#endif
    // With an error_code, exists() does not throw; a folder that cannot be read counts as "not
    // there" and the search goes on.
    std::error_code ec;
    // A variable that is set but empty is skipped, because an empty folder would make the name
    // relative to the working directory.
    if (const char* env = std::getenv("ENGINE_ASSETS"); env && *env) {
        auto p = std::filesystem::path(env) / fileName;
        if (std::filesystem::exists(p, ec)) return p;
    }
    // SDL allocates this string and the caller frees it; the path has copied it by the time of
    // SDL_free.
    if (char* base = SDL_GetBasePath()) {
        auto p = std::filesystem::path(base) / "assets" / fileName;
        SDL_free(base);
        if (std::filesystem::exists(p, ec)) return p;
    }
    auto p = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
    if (std::filesystem::exists(p, ec)) return p;
    return {};
}

// Malformed input becomes U+FFFD instead of an error. For the bytes C3 A9 the lead gives cp = 3
// and one byte to follow, and (3 << 6) | 0x29 is 0xE9, "é".
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound and the
    // string never grows again.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80)
            cp = c;
        else if ((c >> 5) == 0x6)
            cp = c & 0x1F, extra = 1;
        else if ((c >> 4) == 0xE)
            cp = c & 0x0F, extra = 2;
        else if ((c >> 3) == 0x1E)
            cp = c & 0x07, extra = 3;
        else
            cp = 0xFFFD;
        // The lead byte is consumed even when it is invalid, so every pass moves forward and the
        // loop ends.
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // The break leaves i on the byte that did not fit, so that byte is decoded next as a
            // lead of its own: C3 41 gives U+FFFD and then "A".
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) >> 6) != 0x2) {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

// One font file with its metrics. info keeps pointers into ttf, so the bytes must stay in place
// and unchanged for as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to baked pixels
    // In baked pixels. descent is negative for a font that reaches below the baseline, which is
    // why LineHeight subtracts it.
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    // Load decides the set of keys; later steps only fill in boxes of entries that exist, so
    // pointers handed out by Find hold until the faces are replaced.
    std::unordered_map<std::uint32_t, Glyph> glyphs;
};

// Defined here because destroying a unique_ptr to Face needs the complete type, which the header
// only declares.
Font::Font() = default;
Font::~Font() = default;

// The local static runs the loading once while other threads wait for it. A failure is kept as
// well: later calls return null without searching again.
const Font* Font::Shared() {
    // Painters on other threads may ask first (see PaintAhead).
    static const std::unique_ptr<Font> font = [] {
        auto f = std::make_unique<Font>();
        const auto regular = FindAsset("DejaVuSans.ttf");
        auto bold = FindAsset("DejaVuSans-Bold.ttf");
        // Without a bold file both faces come from the regular one, so bold text still appears, in
        // regular weight.
        if (bold.empty()) bold = regular;
        if (!regular.empty() && f->Load(regular, bold, FindAsset(kBakedAtlasFile))) return f;
        log::Error("render: no UI font found (DejaVuSans.ttf); text is not drawn");
        return std::unique_ptr<Font>();
    }();
    // Initialised after the font and therefore destroyed before it, which matters because both
    // callbacks hold a raw pointer to the font.
    static const core::RebuildableCaches::Registration lowMemory =
        font ? core::RebuildableCaches::Add({"font atlas", [f = font.get()] { return f->AtlasBytes(); },
                                             [f = font.get()] { f->DropAtlas(); }})
             : core::RebuildableCaches::Registration();
    return font.get();
}

namespace {
bool readFile(const std::filesystem::path& p, std::vector<unsigned char>& out) {
    return ReadAssetFile(p, out);
}

// Glyphs baked: printable ASCII, Latin-1 and a few symbols the UI uses.
std::vector<std::uint32_t> bakedCodepoints() {
    // 95 ASCII, 96 Latin-1 and 16 further code points, 207 a face. The list is hashed by key(), so
    // adding, removing or reordering an entry makes existing atlas files stop matching.
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2605u,
                            0x2190u, 0x2192u, 0x2191u, 0x2193u, 0x2713u, 0x2715u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}
}  // namespace

// After a false result the font must not be used: a face slot may still be null, and the other
// methods dereference it unchecked.
bool Font::Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                const std::filesystem::path& baked) {
    for (int f = 0; f < 2; ++f) {
        auto face = std::make_unique<Face>();
        if (!readFile(f == 0 ? regular : bold, face->ttf)) return false;
        // Runs after the bytes are in place, since info refers to them. Index 0 picks the first
        // font when the file is a collection.
        if (!stbtt_InitFont(&face->info, face->ttf.data(),
                            stbtt_GetFontOffsetForIndex(face->ttf.data(), 0))) {
            return false;
        }
        // kBakeSize is pixels per em. In a font of 2048 units per em the scale is 40 / 2048, so an
        // advance of 1024 units becomes 20 baked pixels.
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeSize);
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
        face->ascent = static_cast<float>(asc) * face->scale;
        face->descent = static_cast<float>(desc) * face->scale;
        face->lineGap = static_cast<float>(gap) * face->scale;
        for (std::uint32_t cp : bakedCodepoints()) {
            const int gi = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
            // Glyph 0 is the font's "missing" glyph. Code points that map to it are left out so
            // that Find falls back to U+FFFD, and that one is kept regardless so the fallback
            // exists.
            if (gi == 0 && cp != 0xFFFD) continue;
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&face->info, gi, &adv, &lsb);
            face->glyphs[cp].advance = static_cast<float>(adv) * face->scale;
        }
        _faces[f] = std::move(face);
    }
    // The path is only remembered; nothing is opened before the first call that needs the atlas.
    // Both resets below detach the atlas and the boxes of faces loaded earlier.
    _bakedFile = baked;
    _atlas.reset();
    _boxesFromFile = false;
    return true;
}

bool Font::HasAtlas() const {
    const std::lock_guard<std::mutex> lock(_atlasMutex);
    return _atlas != nullptr;
}

// The caller gets its own shared reference, taken under the lock, so a later DropAtlas releases
// the font's reference and not the caller's pixels.
BitmapPtr Font::Atlas() const {
    const std::lock_guard<std::mutex> lock(_atlasMutex);
    ensureAtlas();
    return _atlas;
}

glm::vec2 Font::WhiteUv() const {
    const std::lock_guard<std::mutex> lock(_atlasMutex);
    ensureAtlas();
    return _whiteUv;
}

bool Font::DropAtlas() const {
    const std::lock_guard<std::mutex> lock(_atlasMutex);
    // A baked-here atlas took seconds to make: it stays.
    if (!_atlas || !_atlasFromFile) return false;
    // Glyph boxes and the white point stay, because the same file gives the same placement when it
    // is read again.
    _atlas.reset();
    return true;
}

// Reports 0 while there is no atlas and does not cause one to be made.
std::size_t Font::AtlasBytes() const {
    const std::lock_guard<std::mutex> lock(_atlasMutex);
    return _atlas ? _atlas->rgba.size() : 0;
}

// Called holding _atlasMutex.
void Font::ensureAtlas() const {
    if (_atlas) return;
    // Reading comes first because it is the quick way; any mismatch in the file ends in a bake,
    // never in text without an atlas.
    _atlasFromFile = !_bakedFile.empty() && readBaked(_bakedFile);
    if (!_atlasFromFile) bake();
}

namespace {
constexpr char kBakedMagic[4] = {'P', 'B', 'F', 'A'};
// Raise this when BakedGlyph or the order of the fields changes: readBaked turns down other
// versions and the atlas is baked instead.
constexpr std::uint32_t kBakedVersion = 1;

// FNV-1a over 8-byte words (then the tail), which is plenty to tell font files apart.
void fnv(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copied rather than cast, since p + i need not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// A clear atlas (alpha only, drawn white) with a solid 6x6 patch at the top-left corner; sampling
// its middle gives full alpha for flat quads.
std::shared_ptr<Bitmap> blankAtlas(int w, int h) {
    auto img = std::make_shared<Bitmap>();
    img->width = w;
    img->height = h;
    img->channels = 1;
    img->name = "FontAtlas";
    img->rgba.assign(static_cast<std::size_t>(w * h), 0);
    for (int py = 0; py < 6; ++py)
        for (int px = 0; px < 6; ++px) img->rgba[static_cast<std::size_t>(py * w + px)] = 255;
    return img;
}

// Its memory image is the file format, padding included, so writer and reader must agree on the
// struct's layout.
struct BakedGlyph {
    std::uint8_t face;
    std::uint32_t cp;
    float box[8];  // uvMin, uvMax, offset, size
};
}  // namespace

// What the atlas depends on: both font files, the bake settings and the glyph set.
std::uint64_t Font::key() const {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& f : _faces) fnv(h, f->ttf.data(), f->ttf.size());
    // Every constant that shapes the pixels takes part, so changing one retires the atlas files
    // baked with the old value.
    const float settings[4] = {kBakeSize, static_cast<float>(kPadding), kOnEdge, kPixelDistScale};
    fnv(h, settings, sizeof(settings));
    const auto cps = bakedCodepoints();
    fnv(h, cps.data(), cps.size() * sizeof(std::uint32_t));
    return h;
}

// Returns false without setting _atlas, and ensureAtlas then bakes. The header is judged in full
// before any size from it is used.
bool Font::readBaked(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes;
    if (!ReadAssetFile(file, bytes)) return false;
    // The file's fields in order, like a stream that fails once it runs past the end.
    struct Reader {
        const std::vector<unsigned char>& bytes;
        std::size_t at = 0;
        bool ok = true;
        void read(void* dst, std::size_t n) {
            // Failure sticks: later reads do nothing and leave their targets at the initial zeros,
            // so one check after a group of reads covers the whole group.
            if (!ok || at + n > bytes.size()) {
                ok = false;
                return;
            }
            std::memcpy(dst, bytes.data() + at, n);
            at += n;
        }
        explicit operator bool() const { return ok; }
    } in{bytes};
    char magic[4] = {};
    std::uint32_t version = 0, count = 0;
    std::uint64_t fileKey = 0;
    std::int32_t w = 0, h = 0;
    in.read(magic, 4);
    in.read(reinterpret_cast<char*>(&version), sizeof(version));
    in.read(reinterpret_cast<char*>(&fileKey), sizeof(fileKey));
    in.read(reinterpret_cast<char*>(&w), sizeof(w));
    in.read(reinterpret_cast<char*>(&h), sizeof(h));
    in.read(reinterpret_cast<char*>(&count), sizeof(count));
    // The limits also bound what is allocated below: 4096 * 4096 is 16777216, which still fits an
    // int.
    if (!in || !std::equal(magic, magic + 4, kBakedMagic) || version != kBakedVersion || fileKey != key() ||
        w <= 0 || h <= 0 || w > 4096 || h > 4096 || count > 4096) {
        return false;
    }
    std::vector<BakedGlyph> glyphs(count);
    in.read(glyphs.data(), count * sizeof(BakedGlyph));
    std::vector<unsigned char> alpha(static_cast<std::size_t>(w * h));
    in.read(alpha.data(), alpha.size());
    if (!in) return false;
    // Read back after a drop, the boxes are the ones already in place: readers use them meanwhile.
    if (!_boxesFromFile) {
        for (const BakedGlyph& b : glyphs) {
            // The face number indexes an array of two, so it is checked before use.
            if (b.face > 1) return false;
            auto& table = _faces[b.face]->glyphs;
            auto it = table.find(b.cp);
            // With a matching key each stored code point should be known; one that is not rejects
            // the file instead of adding a glyph without an advance.
            if (it == table.end()) return false;
            Glyph& g = it->second;
            g.uvMin = {b.box[0], b.box[1]};
            g.uvMax = {b.box[2], b.box[3]};
            g.offset = {b.box[4], b.box[5]};
            g.size = {b.box[6], b.box[7]};
        }
    }
    auto img = std::make_shared<Bitmap>();
    img->width = w;
    img->height = h;
    img->channels = 1;
    img->name = "FontAtlas";
    img->rgba = std::move(alpha);  // the white patch is part of the stored channel
    _whiteUv = glm::vec2(3.0f / static_cast<float>(w), 3.0f / static_cast<float>(h));
    _atlas = img;
    _boxesFromFile = true;
    return true;
}

// Atlas() comes first because it also fills the glyph boxes that are written here.
bool Font::SaveBaked(const std::filesystem::path& file) const {
    const BitmapPtr atlas = Atlas();
    const Bitmap& img = *atlas;
    std::vector<BakedGlyph> glyphs;
    for (std::uint8_t f = 0; f < 2; ++f) {
        for (const auto& [cp, g] : _faces[f]->glyphs) {
            // Glyphs without a picture, such as the space, are left out; Load supplies their
            // advance.
            if (g.size.x <= 0.0f) continue;
            glyphs.push_back(
                {f,
                 cp,
                 {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y, g.offset.x, g.offset.y, g.size.x, g.size.y}});
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::uint64_t k = key();
    const std::int32_t w = img.width, h = img.height;
    const auto count = static_cast<std::uint32_t>(glyphs.size());
    out.write(kBakedMagic, 4);
    out.write(reinterpret_cast<const char*>(&kBakedVersion), sizeof(kBakedVersion));
    out.write(reinterpret_cast<const char*>(&k), sizeof(k));
    out.write(reinterpret_cast<const char*>(&w), sizeof(w));
    out.write(reinterpret_cast<const char*>(&h), sizeof(h));
    out.write(reinterpret_cast<const char*>(&count), sizeof(count));
    out.write(reinterpret_cast<const char*>(glyphs.data()),
              static_cast<std::streamsize>(glyphs.size() * sizeof(BakedGlyph)));
    // Takes the last channel of each pixel: index i for a one-channel image, i * 4 + 3 for RGBA.
    std::vector<unsigned char> alpha(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] =
            img.rgba[i * static_cast<std::size_t>(img.channels) + static_cast<std::size_t>(img.channels - 1)];
    out.write(reinterpret_cast<const char*>(alpha.data()), static_cast<std::streamsize>(alpha.size()));
    // The stream remembers any failure, so this one test covers the open and the writes above.
    return static_cast<bool>(out);
}

// Works in three passes: render every distance field to learn its size, place them all, then copy
// them in. Each sdf buffer is owned by its entry until the copy frees it.
void Font::bake() const {
    struct Baked {
        int face;
        std::uint32_t cp;
        int w, h, xoff, yoff;
        unsigned char* sdf;
    };
    std::vector<Baked> baked;
    for (int f = 0; f < 2; ++f) {
        Face& face = *_faces[f];
        for (std::uint32_t cp : bakedCodepoints()) {
            if (!face.glyphs.count(cp)) continue;
            const int gi = stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp));
            int w = 0, h = 0, xo = 0, yo = 0;
            // The outline lies at 150 and the value changes by 18 a pixel, so three pixels outside
            // it is 150 - 54 = 96. Seven pixels of padding keep that falloff for outlines. Glyphs
            // without a shape give null and keep size 0.
            unsigned char* sdf =
                stbtt_GetGlyphSDF(&face.info, face.scale, gi, kPadding, static_cast<unsigned char>(kOnEdge),
                                  kPixelDistScale, &w, &h, &xo, &yo);
            if (sdf) baked.push_back({f, cp, w, h, xo, yo, sdf});
        }
    }

    // Shelf packing, tallest first.
    std::vector<std::size_t> order(baked.size());
    // Indices are sorted, not the entries, so place and baked stay parallel.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return baked[a].h > baked[b].h; });
    const int atlasW = 1024;
    // x starts at 8 to clear the 6x6 white patch. Later shelves may start at 0: the first holds
    // the tallest glyphs, whose padding alone takes them below the patch.
    int x = 8, y = 1, shelf = 0;
    std::vector<glm::ivec2> place(baked.size());
    for (std::size_t i : order) {
        // With x = 1000 and a glyph 30 wide, 1031 exceeds 1024 and a new shelf begins. The extra
        // pixel is a gap that keeps linear filtering from picking up a neighbour.
        if (x + baked[i].w + 1 > atlasW) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        place[i] = {x, y};
        x += baked[i].w + 1;
        shelf = std::max(shelf, baked[i].h);
    }
    // Doubles until everything fits: a need of 700 rows goes 64, 128, 256, 512, 1024.
    int atlasH = 64;
    while (atlasH < y + shelf + 1) atlasH *= 2;

    auto img = blankAtlas(atlasW, atlasH);
    // Position 3 is the middle of the patch, so the texels that linear filtering blends there are
    // all 255.
    _whiteUv = glm::vec2(3.0f / atlasW, 3.0f / atlasH);
    for (std::size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        for (int py = 0; py < b.h; ++py)
            for (int px = 0; px < b.w; ++px) {
                const std::size_t dst =
                    static_cast<std::size_t>((place[i].y + py) * atlasW + place[i].x + px);
                img->rgba[dst] = b.sdf[py * b.w + px];
            }
        Glyph& g = _faces[b.face]->glyphs[b.cp];
        g.uvMin = glm::vec2(place[i]) / glm::vec2(atlasW, atlasH);
        g.uvMax = glm::vec2(place[i] + glm::ivec2(b.w, b.h)) / glm::vec2(atlasW, atlasH);
        // Relative to the pen on the baseline with y pointing down, so glyphs that rise above the
        // baseline have a negative y.
        g.offset = glm::vec2(b.xoff, b.yoff);
        g.size = glm::vec2(b.w, b.h);
        stbtt_FreeSDF(b.sdf, nullptr);
    }
    _atlas = img;
}

// Load puts U+FFFD in each table, so a code point outside the baked set gets that glyph and its
// advance.
const Font::Glyph* Font::Find(std::uint32_t codepoint, bool bold) const {
    const Face& f = *_faces[bold ? 1 : 0];
    auto it = f.glyphs.find(codepoint);
    if (it != f.glyphs.end()) return &it->second;
    it = f.glyphs.find(0xFFFD);
    return it != f.glyphs.end() ? &it->second : nullptr;
}

// In baked pixels, like the advances; callers multiply by their own scale.
float Font::Kerning(std::uint32_t a, std::uint32_t b, bool bold) const {
    const Face& f = *_faces[bold ? 1 : 0];
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b))) *
           f.scale;
}

// An ascent of 37, a descent of -9 and no gap give 46 baked pixels, or 23 at a pixel size of 20.
float Font::LineHeight(float pixelSize, bool bold) const {
    const Face& f = *_faces[bold ? 1 : 0];
    return (f.ascent - f.descent + f.lineGap) * pixelSize / kBakeSize;
}

float Font::Ascent(float pixelSize, bool bold) const {
    return _faces[bold ? 1 : 0]->ascent * pixelSize / kBakeSize;
}

// Must add up exactly as the pen moves in Layout, kerning between neighbours and none after the
// last glyph, or centred and right-aligned lines shift.
float Font::lineWidth(const std::u32string& text, float scale, bool bold) const {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* g = Find(text[i], bold)) w += g->advance * scale;
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1], bold) * scale;
    }
    return w;
}

std::vector<Font::Line> Font::breakLines(const std::string& text, float scale, bool bold,
                                         float maxWidth) const {
    std::vector<Line> lines;
    const std::u32string all = DecodeUtf8(text);
    std::size_t start = 0;
    // The <= gives empty text one empty line, and "a\n" a second empty one after the break.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        if (maxWidth > 0.0f) {
            // Greedy word wrap; a word longer than the line is left to overflow.
            std::u32string current;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(U' ', i);
                if (sp == std::u32string::npos) sp = para.size();
                std::u32string word = para.substr(i, sp - i);
                std::u32string trial = current.empty() ? word : current + U' ' + word;
                // Half a pixel of slack keeps text from wrapping when its rectangle is as wide as
                // Measure said. With 40-pixel words, 10-pixel spaces and a width of 100, two words
                // make 90 and stay; a third makes 140 and starts a new line.
                if (!current.empty() && lineWidth(trial, scale, bold) > maxWidth + 0.5f) {
                    lines.push_back({current, lineWidth(current, scale, bold)});
                    current = word;
                } else {
                    current = trial;
                }
                i = sp + 1;
            }
            lines.push_back({current, lineWidth(current, scale, bold)});
        } else {
            lines.push_back({para, lineWidth(para, scale, bold)});
        }
        start = end + 1;
    }
    return lines;
}

// Uses metrics alone, so it neither takes the lock nor makes the atlas. Empty text measures one
// line high.
glm::vec2 Font::Measure(const std::string& text, float pixelSize, bool bold, float maxWidth) const {
    const float scale = pixelSize / kBakeSize;
    const auto lines = breakLines(text, scale, bold, maxWidth);
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, LineHeight(pixelSize, bold) * static_cast<float>(lines.size())};
}

void Font::Layout(const DrawList2D::Text& text, const std::function<void(const PlacedGlyph&)>& emit) const {
    {
        const std::lock_guard<std::mutex> lock(_atlasMutex);
        ensureAtlas();  // for the glyph boxes
    }
    const float scale = text.pixelSize / kBakeSize;
    // A rectangle of no width turns wrapping off, so min equal to max works as an anchor point.
    const float width = text.max.x - text.min.x;
    const auto lines = breakLines(text.text, scale, text.bold, width);
    const float lineH = LineHeight(text.pixelSize, text.bold);
    const float blockH = lineH * static_cast<float>(lines.size());
    // Relies on TextAlign listing three rows of three: Center is 4, which gives column 1 and row
    // 1.
    const int col = static_cast<int>(text.align) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(text.align) / 3;  // 0 top, 1 middle, 2 bottom
    float y = text.min.y;
    if (row == 1) y = 0.5f * (text.min.y + text.max.y) - 0.5f * blockH;
    if (row == 2) y = text.max.y - blockH;
    for (const Line& line : lines) {
        float x = text.min.x;
        if (col == 1) x = 0.5f * (text.min.x + text.max.x) - 0.5f * line.width;
        if (col == 2) x = text.max.x - line.width;
        // Rounded so the whole line sits on one pixel row; y itself stays unrounded, so the
        // rounding does not add up over the lines.
        const float baseline = std::round(y + Ascent(text.pixelSize, text.bold));
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const Glyph* g = Find(line.text[i], text.bold);
            if (!g) continue;
            // Glyphs without a box only move the pen.
            if (g->size.x > 0.0f) {
                PlacedGlyph pg;
                pg.min = glm::vec2(x, baseline) + g->offset * scale;
                pg.max = pg.min + g->size * scale;
                pg.uvMin = g->uvMin;
                pg.uvMax = g->uvMax;
                emit(pg);
            }
            x += g->advance * scale;
            if (i + 1 < line.text.size()) x += Kerning(line.text[i], line.text[i + 1], text.bold) * scale;
        }
        y += lineH;
    }
}

}  // namespace engine::render
