#include "engine/app/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine::app {

DataFolder::DataFolder(const std::filesystem::path& dir, const std::string& lockFile) : _dir(dir) {
    if (_dir.empty()) {
        _problem = "no per-user folder is known (neither XDG_DATA_HOME nor HOME is an absolute path)";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    if (ec) {
        _problem = "cannot create it: " + ec.message();
        return;
    }
    if (!std::filesystem::is_directory(_dir, ec)) {
        _problem = "it is not a folder";
        return;
    }
    // Locks `fd` or says why not; false leaves the folder unused.
    auto lockOrGiveUp = [this](int& fd) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        const int err = errno;
        ::close(fd);
        fd = -1;
        if (err == EWOULDBLOCK) {
            _state = State::InUse;
            _problem = "another game is running with it";
        } else {
            _problem = std::string("cannot lock it: ") + std::strerror(err);
        }
        return false;
    };
    // The folder itself first: deleting the lock file cannot let a second game in.
    _dirFd = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_dirFd < 0) {
        _problem = std::string("cannot open it: ") + std::strerror(errno);
        return;
    }
    if (!lockOrGiveUp(_dirFd)) return;
    const std::filesystem::path lock = _dir / lockFile;
    _lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder we may only read still holds a store worth reading; its own lock is held.
        _lockFd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (_lockFd < 0) {
            _state = State::Ready;
            return;
        }
    }
    if (_lockFd < 0) {
        _problem = std::string("cannot open ") + lock.string() + ": " + std::strerror(errno);
        return;
    }
    if (!lockOrGiveUp(_lockFd)) return;
    _state = State::Ready;
}

DataFolder::~DataFolder() {
    if (_lockFd >= 0) ::close(_lockFd);
    if (_dirFd >= 0) ::close(_dirFd);
}

}  // namespace engine::app
