#include "engine/app/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine::app {

DataFolder::DataFolder(const std::filesystem::path& dir, const std::string& lockFile) : _dir(dir) {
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
    const std::filesystem::path lock = _dir / lockFile;
    _lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lockFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder we may only read still holds a store worth reading: lock what we can open.
        _lockFd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        if (_lockFd < 0) _lockFd = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (_lockFd < 0) {
        _problem = std::string("cannot open ") + lock.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(_lockFd);
        _lockFd = -1;
        if (err == EWOULDBLOCK) {
            _state = State::InUse;
            _problem = "another game is running with it";
        } else {
            _problem = std::string("cannot lock it: ") + std::strerror(err);
        }
        return;
    }
    _state = State::Ready;
}

DataFolder::~DataFolder() {
    if (_lockFd >= 0) ::close(_lockFd);
}

}  // namespace engine::app
