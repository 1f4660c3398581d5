#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::app {

struct AppOptions {
    bool headless = false;
    std::filesystem::path dataDir;    // empty: the platform's per-user folder for the game
    std::optional<double> quitAfter;  // game seconds
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    std::filesystem::path screenshot;  // written from the last frame on quit
    std::string scene;           // a name of the game's scene list: start there instead of the normal flow
    bool autoplay = false;       // the game plays itself through a player's inputs
    std::optional<int> matches;  // quit after this many settled matches
    std::string quality;         // "low", "medium" or "high"; empty: chosen for the device
    bool showFps = false;        // a frame-rate label over every scene (development)
    int insetTop = 0;            // safe-area margins in pixels (a notch, a gesture bar), to try them
    int insetBottom = 0;
    bool showHelp = false;
};

struct ParseResult {
    std::optional<AppOptions> options;
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace engine::app
