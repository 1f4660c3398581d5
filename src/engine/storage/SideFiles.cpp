#include "engine/storage/SideFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace log = engine::core::log;

namespace {
// The owner's write bit too: a process that may write anything (root) would otherwise find the
// file fine, and the next start under the player's own account would not.
bool writable(const std::string& path, const struct stat& st) {
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Copies `from` into a new file beside it and renames it over `from`: same bytes, a mode we may write.
bool remake(const std::string& from, mode_t mode, std::string& error) {
    const std::string tmp = from + ".remade";
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    bool ok = in >= 0 && out >= 0;
    char buf[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        ok = n > 0 && ::write(out, buf, static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok) error = std::strerror(errno);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (ok && ::rename(tmp.c_str(), from.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}
}  // namespace

int ReclaimSideFiles(const std::filesystem::path& database) {
    struct stat db {};
    if (::stat(database.c_str(), &db) != 0 || !S_ISREG(db.st_mode)) return 0;
    // The mode SQLite would give side files of a file we may write.
    const mode_t mode = (db.st_mode & 0666) | S_IWUSR | S_IRUSR;
    int mended = 0;
    for (const char* suffix : {"-shm", "-wal"}) {
        const std::string side = database.string() + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || writable(side, st)) continue;
        std::string error;
        const bool isIndex = std::string(suffix) == "-shm";
        const bool ok = isIndex ? ::unlink(side.c_str()) == 0 : remake(side, mode, error);
        if (!ok && error.empty()) error = std::strerror(errno);
        if (ok) {
            ++mended;
            log::Warning("store: {} could not be written; {}", side,
                         isIndex ? "removed" : "made again as a file that can");
        } else {
            log::Error("store: {} cannot be written and cannot be mended: {}", side, error);
        }
    }
    return mended;
}

}  // namespace engine::storage
