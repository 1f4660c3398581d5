/*
 * Maps a quality level to renderer settings, and a device to a level. ChooseQuality judges the GL
 * renderer string and the drawable size; SettingsFor then fills in the numbers, with an overload
 * that drops MSAA on software rasterisers. QualityName and ParseQuality convert levels to and from
 * text.
 */
#include "engine/render/Quality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::render {

QualitySettings SettingsFor(QualityLevel level) {
    QualitySettings s;
    s.level = level;
    switch (level) {
        case QualityLevel::Low:
            s.shadowMapSize = 0;
            s.msaaSamples = 0;
            s.crowdDensity = 0.25f;
            s.detail = 0;
            break;
        case QualityLevel::Medium:
            s.shadowMapSize = 1024;
            s.msaaSamples = 2;
            s.crowdDensity = 0.7f;
            s.detail = 1;
            break;
        // High keeps the defaults declared in QualitySettings, so changing those changes this
        // level.
        case QualityLevel::High:
            break;
    }
    return s;
}

QualitySettings SettingsFor(QualityLevel level, std::string_view glRenderer) {
    QualitySettings s = SettingsFor(level);
    if (IsSoftwareRasteriser(glRenderer)) s.msaaSamples = 0;
    return s;
}

const char* QualityName(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "low";
        case QualityLevel::Medium:
            return "medium";
        case QualityLevel::High:
            return "high";
    }
    return "high";
}

// Compares against QualityName, so the two cannot drift apart. The match is exact and
// case-sensitive: "high" parses, "High" gives nullopt.
std::optional<QualityLevel> ParseQuality(std::string_view name) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        if (name == QualityName(l)) return l;
    }
    return std::nullopt;
}

namespace {
bool contains(std::string_view text, std::string_view part) {
    // tolower is undefined for negative values other than EOF, and char may be signed, hence the
    // cast.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}
}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 3> kSoftware = {"llvmpipe", "softpipe", "SwiftShader"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](auto name) { return contains(glRenderer, name); });
}

// The first matching test wins, so order matters: a software rasteriser on a small screen gets
// low, not medium. `why` may be null.
QualityLevel ChooseQuality(const glm::ivec2& drawableSize, std::string_view glRenderer, std::string* why) {
    auto say = [&](QualityLevel l, std::string reason) {
        if (why) *why = std::move(reason);
        return l;
    };
    // Older phone GPUs: fill rate and bandwidth go first, so no MSAA and no shadow pass.
    constexpr std::array<std::string_view, 9> kLowEnd = {"Mali-4",          "Mali-T6",       "Mali-T7",
                                                         "Adreno (TM) 3",   "Adreno (TM) 4", "PowerVR SGX",
                                                         "PowerVR Rogue G", "VideoCore",     "Tegra 3"};
    // Entries match anywhere in the string and act as family prefixes: "Mali-T6" also catches
    // "Mali-T628".
    for (auto name : kLowEnd) {
        if (contains(glRenderer, name))
            return say(QualityLevel::Low, "low-end GPU " + std::string(glRenderer));
    }
    const long pixels = static_cast<long>(drawableSize.x) * drawableSize.y;
    // A zero-sized drawable is not taken for a small screen. The limit is exclusive: 480x800 is
    // 384000 pixels and passes, 480x799 is low.
    if (pixels > 0 && pixels < 480L * 800L) return say(QualityLevel::Low, "small screen");
    if (IsSoftwareRasteriser(glRenderer)) return say(QualityLevel::Medium, "software rasteriser, no MSAA");
    // 3840x2160 is 8294400 pixels, above the limit of 3686400, and gets medium; 1440x2560 itself
    // still gets high.
    if (pixels > 1440L * 2560L) return say(QualityLevel::Medium, "very large screen");
    return say(QualityLevel::High, "GPU and screen");
}

}  // namespace engine::render
