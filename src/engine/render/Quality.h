#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine::render {

enum class QualityLevel { Low, Medium, High };

// What a quality level costs the GPU: the renderer's targets, and how much detail the scene
// builders put into the world (round shapes, props). What else a level takes off the world (fewer
// figures in a crowd, say) is the game's to choose from `level`.
struct QualitySettings {
    QualityLevel level = QualityLevel::High;
    int shadowMapSize = 2048;  // 0: no shadows
    int msaaSamples = 4;       // 0: none
    int detail = 2;            // 0 low, 1 medium, 2 high: segments of round shapes, extra props
};

QualitySettings SettingsFor(QualityLevel level);
// The settings of a level chosen for this GPU. A software rasteriser draws any MSAA with four
// samples (four times the memory and the fill of a frame) and compiles its resolve blit anew on
// every start (about 190 ms), so it draws without.
QualitySettings SettingsFor(QualityLevel level, std::string_view glRenderer);
bool IsSoftwareRasteriser(std::string_view glRenderer);
const char* QualityName(QualityLevel level);
std::optional<QualityLevel> ParseQuality(std::string_view name);

// The level for a device from its screen (drawable pixels) and its GL renderer string: low-end
// phone GPUs and small screens get low, software rasterisers and very large screens medium, the
// rest high. `why` says what decided it.
QualityLevel ChooseQuality(const glm::ivec2& drawableSize, std::string_view glRenderer,
                           std::string* why = nullptr);

// The run's quality, set once at start before the first scene is built; scene builders read it.
class Quality : public core::Service {
public:
    // Data only: scene builders read it.
    explicit Quality(core::Engine&) : Service(core::FramePhase::DrawPreparation) {}
    QualitySettings settings;
};

}  // namespace engine::render
