#pragma once

#include <string>

namespace engine::app {

// What the game is called and where it keeps its files; the engine names none of them. The file
// names are those of existing players' data folders, so a game keeps them once it has shipped.
struct AppIdentity {
    std::string title;         // the window's title
    std::string organisation;  // with `folder`, picks the platform's per-user data folder
    std::string folder;
    std::string fallbackFolder;  // beside the working folder when the platform has none
    std::string program;         // before messages on the console, in the usage text, the log's name
    std::string logFile;         // in the data folder, as are the others
    std::string lockFile;
    std::string storeFile;
    std::string analyticsFile;
};

}  // namespace engine::app
