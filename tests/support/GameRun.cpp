/*
 * Runs the game's binary as a child process and looks into its store from outside. The launchers
 * all go through LaunchGame, which returns at once with a pid that WaitExit must collect, while
 * RunGame and RunGamePrinting do both. The store functions open their own SQLite connection for
 * each call and close it before returning, so no handle is left open between calls.
 */
#include "support/GameRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

pid_t LaunchGame(const std::vector<std::string>& args, int outFd, int errFd) {
    // execv takes pointers to writable characters, so `argv` points into these copies. They must
    // not change or go away before the fork.
    std::vector<std::string> copy = args;
    std::string bin = PITCHBLOCK_BINARY;
    std::vector<char*> argv{bin.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (outFd >= 0) dup2(outFd, STDOUT_FILENO);
        if (errFd >= 0) dup2(errFd, STDERR_FILENO);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the test process's
        // exit handlers or flushing its copied buffers; 127 is the shell's status for a command
        // not found.
        _exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 gives 3; a child ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunGame(const std::vector<std::string>& args) { return WaitExit(LaunchGame(args)); }

pid_t LaunchGameTo(const std::vector<std::string>& args, const std::filesystem::path& file, bool withErrors) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << file;
    const pid_t pid = LaunchGame(args, fd, withErrors ? fd : -1);
    // The child holds its own copy of the descriptor, so closing ours does not cut its output off.
    if (fd >= 0) ::close(fd);
    return pid;
}

GameOutput RunGamePrinting(const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = LaunchGame(args, fds[1], fds[1]);
    // Without this close the read loop would never see the end of the pipe, as our own writing end
    // would still be open.
    close(fds[1]);
    GameOutput out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.printed.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // Waited for only after reading to the end: a child that fills the pipe blocks until someone
    // reads, and would never exit.
    out.status = WaitExit(pid);
    return out;
}

std::string StoredValue(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    // Read-only, so asking about a missing file does not create it.
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);  // a failed open still hands out a handle
        return "<no db>";
    }
    sqlite3_stmt* s = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite turns numbers into text here, so a stored integer 7 reads "7". The text is copied
        // before the finalize that frees it.
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

namespace {
// Writes one row, replacing the key's old value. `bind` fills parameter 2, so each caller picks
// the type that is handed to SQLite. The table must exist already: sqlite3_open may create an
// empty file, but the prepare then fails and the result is false.
template <class Bind>
bool store(const std::filesystem::path& db, const std::string& key, Bind bind) {
    sqlite3* h = nullptr;
    bool done = false;
    if (sqlite3_open(db.string().c_str(), &h) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &s,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            bind(s);
            done = sqlite3_step(s) == SQLITE_DONE;
        }
        sqlite3_finalize(s);
    }
    // The message belongs to the handle, so it is read before the close.
    EXPECT_TRUE(done) << "could not store " << key << " in " << db << ": " << sqlite3_errmsg(h);
    sqlite3_close(h);
    return done;
}
}  // namespace

bool StoreValue(const std::filesystem::path& db, const std::string& key, const std::string& text) {
    return store(db, key,
                 [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 2, text.c_str(), -1, SQLITE_TRANSIENT); });
}

bool StoreValue(const std::filesystem::path& db, const std::string& key, int value) {
    return store(db, key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

bool StoreValue(const std::filesystem::path& db, const std::string& key, double value) {
    return store(db, key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

bool StoreBlob(const std::filesystem::path& db, const std::string& key, const std::string& bytes) {
    return store(db, key, [&](sqlite3_stmt* s) {
        // The length is passed, so zero bytes inside are kept; the text overload stops at the
        // first one.
        sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    });
}

std::string StoredType(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return out;
}

}  // namespace testing_support
