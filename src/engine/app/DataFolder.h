#pragma once

#include <filesystem>
#include <string>

namespace engine::app {

// The folder the game keeps its store and log in, held by one running game at a time.
//
// Opening creates the folder when it is missing and takes an exclusive lock (flock) on the folder
// itself and on the lock file `lockFile` in it (what older builds lock). A second game on the same folder
// finds the lock taken and must leave everything there as it is; deleting the lock file does not free it. The
// lock goes with the object (or with the process, however it ends).
class DataFolder {
public:
    enum class State {
        Ready,     // usable and held by us
        Unusable,  // cannot be created or opened (a file in the way, a path too long, ...)
        InUse,     // another game holds it
    };

    DataFolder(const std::filesystem::path& dir, const std::string& lockFile);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    State GetState() const { return _state; }
    const std::filesystem::path& Path() const { return _dir; }
    // Why the folder is not Ready, for the console.
    const std::string& Problem() const { return _problem; }

private:
    std::filesystem::path _dir;
    State _state = State::Unusable;
    std::string _problem;
    int _lockFd = -1;
    int _dirFd = -1;
};

}  // namespace engine::app
