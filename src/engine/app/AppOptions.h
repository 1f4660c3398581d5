#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    std::string scene;     // a name of the game's scene list: start there instead of the normal flow
    std::string quality;   // "low", "medium" or "high"; empty: chosen for the device
    bool showFps = false;  // a frame-rate label over every scene (development)
    int insetTop = 0;      // safe-area margins in pixels (a notch, a gesture bar), to try them
    int insetBottom = 0;
    bool insetsGiven = false;  // --insets was given: it wins over what the platform reports
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseResult {
    std::optional<AppOptions> options;
    std::string error;
};

// An option of the game's own, parsed beside the engine's. `handle` gets the value that followed
// the name (nullopt for a flag, and for a value option given last with none) and returns what is
// wrong with it, empty when it is good.
struct GameOption {
    std::string name;      // e.g. "--rounds"
    std::string argument;  // the value's name in the usage text, e.g. "N"; empty: a flag
    std::string help;
    std::function<std::string(std::optional<std::string_view> value)> handle;
};

// The engine's options and `game`'s; an option neither knows is an error.
ParseResult ParseOptions(const std::vector<std::string>& args, const std::vector<GameOption>& game = {});
// `program` is the command's name; the game's options are listed after the engine's.
std::string UsageText(std::string_view program, const std::vector<GameOption>& game = {});

}  // namespace engine::app
