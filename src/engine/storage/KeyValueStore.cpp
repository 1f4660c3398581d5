/*
 * Keeps typed values under string keys in the prefs table of a SQLite file, or in memory when no
 * path is given. A write first lands in _pending; then either the caller's thread commits the
 * batch through _db, or a writer thread moves it to _inFlight and commits it through its own
 * connection _wdb. Reads look at those two maps before the database, so a value is visible before
 * it is stored. When the file cannot be used the store turns detached: reads come from _copy,
 * writes stay pending, and Flush tries the file again. With a writer running, _mx guards both maps
 * and the wake, busy and stop flags.
 */
#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"

namespace engine::storage {

namespace log = engine::core::log;

namespace {
// Owns one prepared statement and finalizes it on every way out of a scope. It can be copied by
// the language's defaults, and a copy would finalize the same statement twice, so pass it by
// reference or hand over the raw pointer.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

// Renames without ever replacing an existing file. Returns 0, or the errno.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // RENAME_NOREPLACE makes the test for an existing target and the rename one step, so a file
    // that appears in between is not lost. The resulting EEXIST is what moveAside uses to go on to
    // its next number.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL is what a file system without the flag reports, ENOSYS a kernel without the call.
    // Other errors are real answers, EEXIST among them, and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // If the old name cannot be removed, the file is left under both names and the caller is told
    // of a failure.
    if (::unlink(from.c_str()) != 0) return errno;
    return 0;
}

// Drops SQLite's message and keeps only success or failure; callers fetch the text from the
// connection, which must happen before another call on it replaces it.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Binds by length, so text with a NUL inside is stored whole. SQLITE_TRANSIENT makes SQLite copy
// the bytes at once, so `text` may go away before the statement is stepped. Indexes start at 1.
void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

// Tries the file once, and a second time after a damaged one was set aside. What is left then is a
// file that is busy, not accessible, or damaged and impossible to move: the store starts detached,
// working from whatever copy it could read.
KeyValueStore::KeyValueStore(const std::filesystem::path& file) : _file(file) {
    if (_file.empty()) {
        if (open(0) != OpenResult::Ok) log::Error("store: cannot open a store in memory: {}", _lastError);
        return;
    }
    OpenResult r = open(kBusyTimeoutMs);
    if (r == OpenResult::Damaged) {
        log::Error("store: {} is damaged ({}); moving it aside", _file.string(), _lastError);
        std::map<std::string, Value> salvaged;
        // Salvaging needs the connection that open left behind on the damaged file, so it comes
        // before close, and close comes before the files are renamed.
        salvageRows(salvaged);
        close();
        moveAside();
        // With the old file moved away this creates an empty one. If the move failed, the same
        // damaged file is met again, r stays Damaged, and control falls through to the detached
        // state below.
        r = open(kBusyTimeoutMs);
        if (r == OpenResult::Ok && !salvaged.empty()) {
            for (auto& [key, v] : salvaged) {
                Pending& p = _pending[key];
                p.value = std::move(v);
                // The old file is out of use from here on, so these rows ask for a commit that
                // waits for the disk.
                p.durable = true;
            }
            _carried = static_cast<int>(salvaged.size());
            // applyPending is called as an argument of this log line, so removing the message
            // would also remove the save.
            log::Warning("store: {} entries of the damaged file still read; carried into the fresh one{}",
                         _carried, applyPending() ? "" : " (held until they can be saved)");
        }
    }
    if (r == OpenResult::Ok) {
        rememberFileIds();
        return;
    }
    // The failed connection is closed before the file is read again through separate read-only
    // means. _lastError is a copied string and outlives it.
    close();
    log::Error(
        "store: cannot use {} ({}); the file is left as it is and progress is kept in memory until "
        "it can be saved",
        _file.string(), _lastError);
    copyWhatCanBeRead();
    _detached = true;
    // With _copiedAll false, the first Flush that reaches the file again calls learnUnseenKeys,
    // which shields the keys found there from this run's writes.
    if (!_copiedAll) {
        log::Error("store: {} cannot be read in full ({}); nothing it holds is written over this run",
                   _file.string(), _lastError);
    }
}

// The writer goes first: stopping it gives held writes a last commit and closes its own
// connection, and after that no other thread of this store is left.
KeyValueStore::~KeyValueStore() {
    stopWriter();
    close();
}

// With a writer the answer is the outcome of its last finished commit, so a write still on its way
// does not count against it. Without one, a pending entry means a commit failed or a key is being
// shielded.
bool KeyValueStore::Saving() const {
    if (_detached || _standIn) return false;
    if (HasWriter()) return !_writerFailed.load();
    std::lock_guard lk(_mx);
    return _pending.empty();
}

// The message has a mutex of its own because writerLoop calls setError while it holds _mx; sharing
// that mutex would make the thread lock it twice.
std::string KeyValueStore::LastError() const {
    std::lock_guard lk(_errorMx);
    return _lastError;
}

void KeyValueStore::setError(std::string message) const {
    std::lock_guard lk(_errorMx);
    _lastError = std::move(message);
}

// Turns the connection's current error into a message and a class that decides what happens to the
// file: Damaged gets it moved aside, the others leave it in place. Call it straight after the
// failing call and before close, since both code and text are read from _db.
KeyValueStore::OpenResult KeyValueStore::fail(const char* what) {
    const int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_CANTOPEN;
    _lastError = std::string(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenResult::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenResult::Busy;
        default:
            return OpenResult::Unavailable;
    }
}

// Overwrites _db, so an earlier connection must be closed first. On failure the connection may
// stay open, which lets fail and salvageRows use it; the caller then has to call close.
KeyValueStore::OpenResult KeyValueStore::open(int busyTimeoutMs) {
    const std::string name = _file.empty() ? ":memory:" : _file.string();
    // A FIFO or a device would block or read as something else; only a plain file is a store.
    if (struct stat st{}; !_file.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        _lastError = "open: not a regular file";
        return OpenResult::Unavailable;
    }
    if (sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail("open");
    sqlite3_extended_result_codes(_db, 1);
    // Until the check has passed nothing may write the file, a checkpoint at close included: a
    // damaged file is set aside as it was.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(_db, busyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; every save would then fail.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        _lastError = "open: the file can only be read";
        return OpenResult::Unavailable;
    }
    return prepareSchema();
}

KeyValueStore::OpenResult KeyValueStore::prepareSchema() {
    // The check first: it only reads, and reading is what fails on a file that is not a database.
    {
        // A healthy database answers with the single row "ok"; otherwise the rows describe
        // problems, and the first one becomes the message. A step that gives no row is an error of
        // SQLite's own and is classed by fail, so a locked file is not taken for a damaged one.
        Stmt check{prepare("PRAGMA quick_check;")};
        if (!check.s) return fail("check");
        if (sqlite3_step(check.s) != SQLITE_ROW) return fail("check");
        const unsigned char* res = sqlite3_column_text(check.s, 0);
        const std::string verdict = res ? reinterpret_cast<const char*>(res) : "";
        if (verdict != "ok") {
            _lastError = "quick_check: " + verdict;
            return OpenResult::Damaged;
        }
    }
    // The check has passed, so closing may fold the journal into the main file again. The returns
    // above leave that switched off.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!exec(_db, "PRAGMA journal_mode=WAL;")) return fail("journal mode");
    // The everyday level of _db. applyPending raises it to FULL for a batch with a durable write
    // and then puts it back.
    if (!exec(_db, "PRAGMA synchronous=NORMAL;")) return fail("synchronous");

    // commit relies on ON CONFLICT(key), which SQLite accepts only where key alone is unique, so
    // the table's shape is checked before the first write. With a primary key of (key, other), the
    // pk column gives 1 for key and 2 for other; otherPrimary becomes true and the table is
    // rebuilt.
    bool exists = false, hasKey = false, hasValue = false, keyIsThePrimaryKey = false, otherPrimary = false;
    {
        Stmt info{prepare("PRAGMA table_info(prefs);")};
        if (!info.s) return fail("schema");
        int rc;
        while ((rc = sqlite3_step(info.s)) == SQLITE_ROW) {
            exists = true;
            const auto* col = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1));
            const std::string name = col ? col : "";
            const int pk = sqlite3_column_int(info.s, 5);
            if (name == "key") {
                hasKey = true;
                keyIsThePrimaryKey = pk == 1;
            } else {
                if (name == "value") hasValue = true;
                if (pk > 0) otherPrimary = true;
            }
        }
        // A missing table ends with SQLITE_DONE and no rows. Telling that apart from an error
        // keeps a failed read from passing for a table that is not there.
        if (rc != SQLITE_DONE) return fail("schema");
    }
    if (!exists) {
        if (!exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);"))
            return fail("create");
        return OpenResult::Ok;
    }
    if (hasKey && hasValue && keyIsThePrimaryKey && !otherPrimary) return OpenResult::Ok;
    if (hasKey && hasValue) {
        log::Warning(
            "store: the prefs table in {} has no primary key on its keys; rebuilding it (rows kept, "
            "the newest value of a key wins)",
            _file.string());
        if (!rebuildPrefs(true)) return fail("rebuild");
    } else {
        log::Warning(
            "store: the prefs table in {} has no key and value columns; keeping it under another "
            "name and starting a new one",
            _file.string());
        if (!rebuildPrefs(false)) return fail("rebuild");
    }
    return OpenResult::Ok;
}

// Does the whole exchange in one transaction, so a failure at any step leaves the old table under
// its old name. With keepRows the rows move to a table of the right shape; without it the old
// table is renamed and an empty one is made.
bool KeyValueStore::rebuildPrefs(bool keepRows) {
    if (!exec(_db, "BEGIN IMMEDIATE;")) return false;
    bool ok;
    if (keepRows) {
        // Later rows were written later: replaying them in rowid order leaves each key's newest value.
        ok = exec(_db, "DROP TABLE IF EXISTS prefs_rebuilt;") &&
             exec(_db, "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY, value);") &&
             (exec(_db,
                   "INSERT OR REPLACE INTO prefs_rebuilt(key, value) SELECT key, value FROM prefs "
                   "WHERE key IS NOT NULL ORDER BY rowid;") ||
              exec(_db,
                   "INSERT OR REPLACE INTO prefs_rebuilt(key, value) SELECT key, value FROM prefs "
                   "WHERE key IS NOT NULL;")) &&
             exec(_db, "DROP TABLE prefs;") && exec(_db, "ALTER TABLE prefs_rebuilt RENAME TO prefs;");
    } else {
        // The name is quoted because the stamp contains a dot, which SQL would otherwise read as a
        // separator between names.
        const std::string rename = "ALTER TABLE prefs RENAME TO \"prefs_unusable_" + UtcStamp() + "\";";
        ok = exec(_db, rename.c_str()) && exec(_db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
    }
    if (ok && exec(_db, "COMMIT;")) return true;
    // The message is copied before ROLLBACK, which would replace it.
    const std::string msg = sqlite3_errmsg(_db);
    exec(_db, "ROLLBACK;");
    log::Error("store: cannot rebuild the prefs table: {}", msg);
    return false;
}

// Reads the table from whichever connection it is given: the store's own, a read-only one or one
// on a private copy. False means the scan stopped early; `out` then still holds the rows read so
// far, and the caller decides whether to use them.
bool KeyValueStore::readRows(sqlite3* db, std::map<std::string, Value>& out) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IS NOT NULL;", -1, &s, nullptr) !=
        SQLITE_OK) {
        _lastError = std::string("read: ") + sqlite3_errmsg(db);
        sqlite3_finalize(s);
        // A database without our table holds nothing of ours.
        return _lastError.find("no such table") != std::string::npos;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // The text is fetched before its length, because the fetch may convert the value and the
        // length must be that of the converted bytes.
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        out[key] = columnValue(s, 1);
    }
    if (rc != SQLITE_DONE) _lastError = std::string("read: ") + sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

namespace {
// A WAL database (header bytes 18 and 19 are 2): SQLite reading it makes side files beside it.
bool isWalDatabase(const std::filesystem::path& file) {
    unsigned char header[20] = {};
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    // A file shorter than 20 bytes, such as an empty one, counts as not WAL.
    return n == static_cast<ssize_t>(sizeof header) && header[18] == 2 && header[19] == 2;
}
}  // namespace

namespace {
// Copies a file's bytes read through SQLite's file layer (so its faults, and a test's injected ones,
// are the store's), without a lock and without side files.
bool copyThroughVfs(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // SQLite's file layer wants szOsFile bytes of caller's memory, aligned for any type. The added
    // unit rounds up: a size of 100 with 16-byte units gives 100 / 16 + 1 = 7 units, 112 bytes.
    std::unique_ptr<std::max_align_t[]> space(
        new std::max_align_t[static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1]);
    auto* f = reinterpret_cast<sqlite3_file*>(space.get());
    const std::string name = std::filesystem::absolute(from).string();
    int outFlags = 0;
    int rc = vfs->xOpen(vfs, name.c_str(), f, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags);
    if (rc != SQLITE_OK) {
        // xOpen sets pMethods even when it fails; if it is not null, the file still has to be
        // closed.
        if (f->pMethods) f->pMethods->xClose(f);
        error = "cannot open " + from.string() + ": " + sqlite3_errstr(rc);
        return false;
    }
    sqlite3_int64 size = 0;
    rc = f->pMethods->xFileSize(f, &size);
    std::FILE* out = rc == SQLITE_OK ? std::fopen(to.c_str(), "wb") : nullptr;
    std::vector<char> buf(64 * 1024);
    // The last piece is cut to what remains: 150000 bytes go as 65536, 65536 and 18928. A read
    // that comes up short returns an error code, so a file that shrinks meanwhile fails the copy
    // instead of padding it.
    for (sqlite3_int64 at = 0; out && rc == SQLITE_OK && at < size;) {
        const int n =
            static_cast<int>(std::min<sqlite3_int64>(static_cast<sqlite3_int64>(buf.size()), size - at));
        rc = f->pMethods->xRead(f, buf.data(), n, at);
        if (rc == SQLITE_OK &&
            std::fwrite(buf.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n))
            rc = SQLITE_IOERR_WRITE;
        at += n;
    }
    f->pMethods->xClose(f);
    // Buffered bytes may first meet a full disk at fclose, so its result counts as part of the
    // copy. An earlier error code is kept, as it names the first cause.
    if (!out || std::fclose(out) != 0) rc = rc == SQLITE_OK ? SQLITE_IOERR_WRITE : rc;
    if (rc != SQLITE_OK) error = "cannot copy " + from.string() + ": " + sqlite3_errstr(rc);
    return rc == SQLITE_OK;
}
}  // namespace

bool KeyValueStore::readCopyOfWalDatabase(std::map<std::string, Value>& out) {
    // Read from a private copy of the file and its journal: the original gets no side files (made
    // with the file's own mode, a read-only one would break every later save).
    std::string tmpl = (std::filesystem::temp_directory_path() / "store-read-XXXXXX").string();
    // mkdtemp replaces the six X characters inside tmpl itself and makes a folder that just this
    // user can enter.
    if (!::mkdtemp(tmpl.data())) {
        _lastError = std::string("read: no folder for a copy: ") + std::strerror(errno);
        return false;
    }
    const std::filesystem::path dir = tmpl;
    const std::filesystem::path copy = dir / "copy.db";
    std::string error;
    bool ok = copyThroughVfs(_file, copy, error);
    const std::filesystem::path wal = _file.string() + "-wal";
    std::error_code ec;
    // SQLite finds a journal by the database's name plus "-wal", so the copy's journal must carry
    // the copy's name. Without it, commits not yet folded into the main file would be missing.
    if (ok && std::filesystem::exists(wal, ec)) ok = copyThroughVfs(wal, copy.string() + "-wal", error);
    if (!ok) _lastError = "read: " + error;
    sqlite3* db = nullptr;
    if (ok) {
        // The copy is this run's own: SQLite's plain file layer, exclusive so that the journal's
        // index lives in memory with no shared-memory file to map.
        ok = sqlite3_open_v2(copy.string().c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
             exec(db, "PRAGMA locking_mode=EXCLUSIVE;") && readRows(db, out);
        if (!ok && db) _lastError = std::string("read: ") + sqlite3_errmsg(db);
    }
    sqlite3_close_v2(db);
    std::filesystem::remove_all(dir, ec);
    return ok;
}

// Fills _copy for a detached store and sets _copiedAll when it holds everything the file does.
// That flag later decides whether writes may replace keys in the file freely, so each doubtful
// case has to leave it false.
void KeyValueStore::copyWhatCanBeRead() {
    _copy.clear();
    _copiedAll = false;
    std::error_code ec;
    struct stat st {};
    if (::stat(_file.c_str(), &st) != 0) {
        if (errno == ENOENT) _copiedAll = true;  // nothing there to lose
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        log::Error("store: {} is not a regular file; nothing is read from it", _file.string());
        return;
    }
    if (isWalDatabase(_file)) {
        _copiedAll = readCopyOfWalDatabase(_copy);
        // Rows of a broken-off read are dropped, so reads do not mix some stored values with
        // defaults for the rest.
        if (!_copiedAll) _copy.clear();
        log::Info("store: read {} entries from {}{}", _copy.size(), _file.string(),
                  _copiedAll ? "" : " (not all of it)");
        return;
    }
    sqlite3* ro = nullptr;
    // Opening does little more than make the connection; a lock or a missing right often shows up
    // at the first read, so both steps share one fallback.
    if (sqlite3_open_v2(_file.string().c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        readRows(ro, _copy)) {
        _copiedAll = true;
    } else {
        // The code and the message are taken before the connection is closed, as they live in it.
        const int code = ro ? sqlite3_extended_errcode(ro) & 0xff : SQLITE_CANTOPEN;
        _lastError = std::string("read: ") + (ro ? sqlite3_errmsg(ro) : "cannot open");
        _copy.clear();
        sqlite3_close_v2(ro);
        ro = nullptr;
        // In a folder we may only read, SQLite cannot make the shared-memory file a WAL database
        // needs. Then the main file is read on its own, which ignores locks: only when nobody is
        // writing it (not busy, no journal beside it) is that a whole copy.
        auto present = [&](const char* suffix) {
            const std::filesystem::path side = _file.string() + suffix;
            // An empty side file counts as absent, since it holds nothing to miss.
            return std::filesystem::exists(side, ec) && std::filesystem::file_size(side, ec) > 0;
        };
        const bool writerAbout = code == SQLITE_BUSY || code == SQLITE_LOCKED || present("-journal");
        const std::string uri = "file:" + _file.string() + "?immutable=1";
        if (!writerAbout &&
            sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            readRows(ro, _copy)) {
            // Immutable mode does not look at the journal. If a "-wal" with content exists, the
            // rows are kept for reading but may lack the newest commits, so the copy does not
            // count as whole.
            _copiedAll = !present("-wal");
        }
    }
    sqlite3_close_v2(ro);
    log::Info("store: read {} entries from {}{}", _copy.size(), _file.string(),
              _copiedAll ? "" : " (not all of it)");
}

// Collects what a damaged file still gives up. With rows 40 to 60 unreadable, the first query
// yields 1 to 39 and the second 100 down to 61. A scan error ends a loop just as the end of the
// table does, and emplace keeps the value found first for a key.
void KeyValueStore::salvageRows(std::map<std::string, Value>& out) {
    if (!_db) return;
    // Forwards until a damaged page stops the scan, then backwards from the end to it.
    for (const char* sql : {"SELECT key, value FROM prefs WHERE key IS NOT NULL;",
                            "SELECT key, value FROM prefs WHERE key IS NOT NULL ORDER BY rowid DESC;"}) {
        Stmt st{prepare(sql)};
        if (!st.s) return;
        while (sqlite3_step(st.s) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
            if (!k) continue;
            out.emplace(std::string(k, static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0))),
                        columnValue(st.s, 1));
        }
    }
}

namespace {
// Device and inode name the file itself rather than its path, so a file replaced under the same
// name gives a different pair. The pair {0, 0} stands for a path that cannot be examined.
std::pair<std::uint64_t, std::uint64_t> fileId(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {0, 0};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
}  // namespace

void KeyValueStore::rememberFileIds() {
    if (InMemory()) return;
    _fileId = fileId(_file.string());
    _walId = fileId(_file.string() + "-wal");
}

// Compares the files now at the two paths with those remembered at open. A journal that was absent
// then is adopted when it appears; one that was there and has vanished or changed makes the answer
// false, and write then calls recreate.
bool KeyValueStore::stillLinked() {
    if (fileId(_file.string()) != _fileId) return false;
    const auto wal = fileId(_file.string() + "-wal");
    if (_walId == std::pair<std::uint64_t, std::uint64_t>{0, 0}) {
        _walId = wal;  // made since the open
        return true;
    }
    return wal == _walId;
}

void KeyValueStore::recreate() {
    log::Error(
        "store: {} (or its journal) is gone from its path; making it again with everything this run holds",
        _file.string());
    const bool hadWriter = HasWriter();
    // Stopping the writer first gives its held writes a last commit into the old file, where the
    // read below picks them up. What still fails stays in _pending.
    stopWriter();
    // The connection still reads the old file, linked or not: all of it goes into the new one.
    std::map<std::string, Value> all;
    readRows(_db, all);
    close();
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    ++_recreated;
    if (open(kBusyTimeoutMs) != OpenResult::Ok) {
        close();
        log::Error("store: cannot make {} again ({}); progress is kept in memory until it can be saved",
                   _file.string(), _lastError);
        _copy = std::move(all);
        _copiedAll = true;
        _detached = true;
        return;
    }
    rememberFileIds();
    for (auto& [key, v] : all) {
        // A key already pending holds a newer value, or a deletion, than the row from the old
        // file, so try_emplace leaves it in place and just the durable mark is added.
        auto [it, fresh] = _pending.try_emplace(key);
        if (fresh) it->second.value = std::move(v);
        it->second.durable = true;
    }
    applyPending();
    // StartWriter refuses while writes are pending; if applyPending did not store them all, later
    // saves run on the caller's thread.
    if (hadWriter) StartWriter();
}

// Marks each key now in the file as one this run never saw. commit and applyPending skip those
// keys: their writes stay in _pending and are visible to lookup, while the file keeps its own
// values.
void KeyValueStore::learnUnseenKeys() {
    std::map<std::string, Value> now;
    if (!readRows(_db, now)) return;
    // Even what was read may be older than the file: a partial read has no way to tell.
    for (const auto& [key, v] : now) {
        if (_unseen.insert(key).second)
            log::Warning("store: {} in {} could not be read at start; it is left as it is", key,
                         _file.string());
    }
}

void KeyValueStore::close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void KeyValueStore::moveAside() {
    const std::string base = _file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target;
    int err = EEXIST;
    // The stamp alone may be taken already, so a number from 1 to 1000 follows it. An error other
    // than EEXIST ends the loop at once, because another name would not help.
    for (int n = 1; n <= 1000 && err == EEXIST; ++n) {
        target = base + "-" + std::to_string(n);
        err = renameNoReplace(_file, target);
    }
    if (err != 0) {
        log::Error("store: cannot move {} aside: {}", _file.string(), std::strerror(err));
        return;
    }
    _movedAside = target;
    // Journal files belong to the damaged database; keep them with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The side files take the new name plus their suffix, the form in which SQLite looks for
        // them beside the database.
        const std::filesystem::path side = _file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(side, ec)) continue;
        if (const int e = renameNoReplace(side, target.string() + suffix); e != 0)
            log::Error("store: cannot move {} aside: {}", side.string(), std::strerror(e));
    }
    log::Error("store: damaged store kept as {}", target.string());
}

// The caller owns the result and has to finalize it, which wrapping it in Stmt does. Null stands
// for no connection or SQL that was refused; in the second case the message is kept for LastError.
sqlite3_stmt* KeyValueStore::prepare(const char* sql) const {
    if (!_db) return nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &s, nullptr) != SQLITE_OK) {
        setError(sqlite3_errmsg(_db));
        if (s) sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

// Returns nothing for a key that is missing and also for one whose deletion is still waiting: a
// pending entry without a value ends the search, so the old row in the file does not show through.
std::optional<KeyValueStore::Value> KeyValueStore::lookup(const std::string& key) const {
    {
        // Newest first: what waits for the writer, then what it is storing now. Once a write
        // leaves both it is committed, so the read below sees it.
        std::lock_guard lk(_mx);
        if (auto p = _pending.find(key); p != _pending.end()) return p->second.value;
        if (auto p = _inFlight.find(key); p != _inFlight.end()) return p->second.value;
    }
    if (_detached) {
        auto c = _copy.find(key);
        if (c == _copy.end()) return std::nullopt;
        return c->second;
    }
    Stmt st{prepare("SELECT value FROM prefs WHERE key = ?1;")};
    if (!st.s) return std::nullopt;
    bindText(st.s, 1, key);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    return columnValue(st.s, 0);
}

KeyValueStore::Value KeyValueStore::columnValue(sqlite3_stmt* s, int column) {
    // The pointer arrives already fetched, so the length is asked for after any conversion. SQLite
    // gives a null pointer for an empty BLOB, which becomes an empty string.
    const auto bytes = [&](const void* p) {
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, column));
        return p ? std::string(static_cast<const char*>(p), n) : std::string();
    };
    Value v;
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return Value::Int(sqlite3_column_int64(s, column));
        case SQLITE_FLOAT:
            v.kind = Kind::Real;
            v.real = sqlite3_column_double(s, column);
            return v;
        case SQLITE_TEXT:
            return Value::Text(bytes(sqlite3_column_text(s, column)));
        case SQLITE_BLOB: {
            // Another tool may store a text as a BLOB; one that is UTF-8 is read as the text it is.
            v.text = bytes(sqlite3_column_blob(s, column));
            // RepairUtf8 returns nothing for well-formed text: the bytes 41 42 become the text AB,
            // while a lone FF stays a Blob.
            v.kind = RepairUtf8(v.text) ? Kind::Blob : Kind::Text;
            return v;
        }
        default:
            return v;
    }
}

KeyValueStore::Kind KeyValueStore::KindOf(const std::string& key) const {
    const auto v = lookup(key);
    return v ? v->kind : Kind::Missing;
}

// Copies the value with its kind, so a Real or Blob, which GetInt and GetString do not return,
// survives the copy. If `from` is missing, `to` is left as it was.
bool KeyValueStore::CopyValue(const std::string& from, const std::string& to, bool durable) {
    auto v = lookup(from);
    if (!v) return false;
    return write(to, std::move(v), durable);
}

// Reads only what is stored as an integer; the text "5" gives the default. A number outside 32
// bits is not clamped: 3000000000 is above 2147483647 and gives the default too.
int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const auto v = lookup(key);
    if (!v || v->kind != Kind::Int) return defaultValue;
    const std::int64_t n = v->number;
    if (n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto v = lookup(key);
    if (!v || v->kind != Kind::Text) return defaultValue;
    return v->text;
}

bool KeyValueStore::HasKey(const std::string& key) const { return lookup(key).has_value(); }

bool KeyValueStore::SetInt(const std::string& key, int value) { return write(key, Value::Int(value), false); }

bool KeyValueStore::SetString(const std::string& key, const std::string& value, bool durable,
                              OnWritten onWritten) {
    return write(key, Value::Text(value), durable, std::move(onWritten));
}

bool KeyValueStore::DeleteKey(const std::string& key) { return write(key, std::nullopt, false); }

// Puts one change into _pending and either wakes the writer or commits on this thread; an empty
// `value` means delete. With a writer the result tells how its latest finished commit went, not
// this write, whose own outcome reaches onWritten.
bool KeyValueStore::write(const std::string& key, std::optional<Value> value, bool durable,
                          OnWritten onWritten) {
    // An open connection keeps working on a file that was deleted or replaced, so without this
    // check writes would succeed into a file no path leads to.
    if (!InMemory() && !_detached && _db && !stillLinked()) recreate();
    {
        std::lock_guard lk(_mx);
        Pending& p = _pending[key];
        // A key has one pending entry. The callback of the value being replaced is kept, to be
        // told Superseded once the newer value is stored.
        if (p.onWritten) p.superseded.push_back(std::move(p.onWritten));
        p.onWritten = std::move(onWritten);
        p.value = std::move(value);
        // The durable mark is never taken back: a durable write followed by an ordinary one for
        // the same key is still committed as durable.
        p.durable = p.durable || durable;
        if (HasWriter()) _wake = true;
    }
    if (HasWriter()) {
        _wakeWriter.notify_one();
        return !_writerFailed.load();
    }
    return Flush();
}

// Without a writer this thread alone touches _pending, so no lock is taken. A detached store first
// tries to get its file back; on failure the writes stay pending for the next call.
bool KeyValueStore::Flush() {
    if (HasWriter()) return WaitForWrites();
    if (_pending.empty()) return true;
    if (_detached) {
        // A short wait: this runs on a save, and the long wait already failed at start.
        if (open(200) != OpenResult::Ok) {
            close();
            log::Error("store: still cannot save to {}: {}", _file.string(), LastError());
            return false;
        }
        // What the file holds that this run never saw must not get this run's fresh start over it.
        if (!_copiedAll) learnUnseenKeys();
        rememberFileIds();
        _detached = false;
        _copy.clear();
        log::Info("store: {} can be written again", _file.string());
    }
    return applyPending();
}

// Stores a batch as one transaction, all of it or none. It runs on either thread, each with its
// own connection, and reads _unseen without a lock; that works because StartWriter demands an
// empty _unseen and Flush does not add to it while a writer exists.
bool KeyValueStore::commit(sqlite3* db, const Batch& batch, std::string& keys, std::string& error) const {
    bool ok = exec(db, "BEGIN IMMEDIATE;");
    for (const auto& [key, p] : batch) {
        if (_unseen.count(key)) continue;
        if (!keys.empty()) keys += ", ";
        keys += key;
        // After a failure the loop goes on without touching the database, so that `keys` names the
        // whole batch for the log.
        if (!ok) continue;
        sqlite3_stmt* raw = nullptr;
        const char* sql = p.value ? "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value;"
                                  : "DELETE FROM prefs WHERE key = ?1;";
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            ok = false;
            continue;
        }
        Stmt st{raw};
        bindText(st.s, 1, key);
        if (p.value) {
            const Value& v = *p.value;
            switch (v.kind) {
                case Kind::Int:
                    sqlite3_bind_int64(st.s, 2, v.number);
                    break;
                case Kind::Real:
                    sqlite3_bind_double(st.s, 2, v.real);
                    break;
                case Kind::Text:
                    bindText(st.s, 2, v.text);
                    break;
                case Kind::Blob:
                    sqlite3_bind_blob(st.s, 2, v.text.data(), static_cast<int>(v.text.size()),
                                      SQLITE_TRANSIENT);
                    break;
                case Kind::Missing:
                case Kind::Null:
                    sqlite3_bind_null(st.s, 2);
                    break;
            }
        }
        // Deleting a key that is not in the table also ends in SQLITE_DONE, so it counts as
        // stored.
        ok = sqlite3_step(st.s) == SQLITE_DONE;
    }
    ok = ok && exec(db, "COMMIT;");
    if (!ok) {
        error = db ? sqlite3_errmsg(db) : "no database";
        // Autocommit is on when no transaction is open: BEGIN failed, or SQLite has already rolled
        // back by itself. A ROLLBACK would then be an error of its own.
        if (db && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK;");
    }
    return ok;
}

// Tells the callbacks how their writes ended, for each key the replaced ones first and then the
// stored one. Call it after the commit and, with a writer running, without holding _mx.
void KeyValueStore::settle(Batch& done) {
    for (auto& [key, p] : done) {
        for (auto& f : p.superseded)
            if (f) f(Written::Superseded);
        if (p.onWritten) p.onWritten(Written::Stored);
    }
}

// Commits the pending writes through _db on the caller's thread. True means nothing is left
// waiting, so an entry held back for an unseen key makes it false even after a good commit. One
// durable entry makes the whole batch durable.
bool KeyValueStore::applyPending() {
    bool durable = false;
    bool any = false;
    for (const auto& [key, p] : _pending) {
        if (_unseen.count(key)) continue;
        any = true;
        durable = durable || p.durable;
    }
    if (!any) return false;
    durable = durable && !InMemory();
    // FULL makes the commit wait for the disk; other writes may be lost on power loss, never torn.
    if (durable) exec(_db, "PRAGMA synchronous=FULL;");
    std::string keys, error;
    const bool ok = commit(_db, _pending, keys, error);
    if (!ok) {
        setError(error);
        log::Error("store: cannot save {} to {}: {}", keys, InMemory() ? ":memory:" : _file.string(), error);
    }
    if (durable) exec(_db, "PRAGMA synchronous=NORMAL;");
    if (!ok) return false;
    Batch done;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (_unseen.count(it->first)) {
            ++it;
            continue;
        }
        // The iterator moves on before its entry is taken out, which keeps it valid. Entries leave
        // _pending before their callbacks run, so a callback does not find its own write still
        // waiting.
        done.insert(_pending.extract(it++));
    }
    settle(done);
    return _pending.empty();
}

bool KeyValueStore::StartWriter() {
    if (HasWriter()) return true;
    // writerLoop treats each entry of a good commit as stored, but commit skips unseen keys, so a
    // writer may not start while there are such keys. Pending writes have to be flushed first as
    // well.
    if (InMemory() || _detached || !_unseen.empty() || !_pending.empty()) return false;
    // The writer gets its own connection, so lookups through _db do not see a half-done
    // transaction. It stays at FULL, which is why the durable marks play no part in its commits.
    if (sqlite3_open_v2(_file.string().c_str(), &_wdb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        (sqlite3_extended_result_codes(_wdb, 1), sqlite3_busy_timeout(_wdb, kBusyTimeoutMs),
         !exec(_wdb, "PRAGMA synchronous=FULL;"))) {
        log::Warning("store: no writer for {} ({}); saves wait for the disk", _file.string(),
                     _wdb ? sqlite3_errmsg(_wdb) : "cannot open");
        sqlite3_close_v2(_wdb);
        _wdb = nullptr;
        return false;
    }
    // stopWriter leaves _stop set; without the reset a new thread would end at its first wake-up.
    _stop = false;
    _writer = std::thread([this] { writerLoop(); });
    return true;
}

void KeyValueStore::writerLoop() {
    std::unique_lock lk(_mx);
    for (;;) {
        _wakeWriter.wait(lk, [this] { return _wake || _stop; });
        // Reached on a stop, or on a wake with nothing to store. A stop with writes waiting has
        // _wake set too, so it passes through one commit first; if that fails, _wake is false next
        // time round and the thread ends instead of trying forever.
        if (!_wake || _pending.empty()) {
            _wake = false;
            _writerIdle.notify_all();
            if (_stop) return;
            continue;
        }
        // Everything handed over so far goes in one commit; later writes wait for the next.
        _wake = false;
        // _busy goes up under the same lock that takes _wake down, so WaitForWrites cannot see
        // both false while a batch is under way.
        _busy = true;
        _inFlight = std::move(_pending);
        _pending.clear();
        lk.unlock();
        std::string keys, error;
        // The commit runs unlocked so that writes and lookups need not wait for the disk. Other
        // threads only read _inFlight meanwhile; changes to it are made by this thread under the
        // lock.
        const bool ok = commit(_wdb, _inFlight, keys, error);
        lk.lock();
        Batch done;
        if (ok) {
            done = std::move(_inFlight);
            _writerFailed = false;
        } else {
            setError(error);
            log::Error("store: cannot save {} to {}: {}", keys, _file.string(), error);
            // Held for the next write. A newer value of a key, handed over meanwhile, takes the
            // held one's place (and its callbacks).
            for (auto& [key, p] : _inFlight) {
                auto newer = _pending.find(key);
                if (newer == _pending.end()) {
                    _pending.emplace(key, std::move(p));
                    continue;
                }
                Pending& n = newer->second;
                n.durable = n.durable || p.durable;
                if (p.onWritten) p.superseded.push_back(std::move(p.onWritten));
                // Older callbacks go in front to keep the order of writing. If A fails while B and
                // then C arrive for its key, the entry holds C with the superseded callbacks A, B.
                n.superseded.insert(n.superseded.begin(), std::make_move_iterator(p.superseded.begin()),
                                    std::make_move_iterator(p.superseded.end()));
            }
            _writerFailed = true;
        }
        _inFlight.clear();
        // Callbacks run unlocked because a lookup from one takes _mx. _busy is still set, so
        // WaitForWrites returns after they have finished; a callback that waited for writes itself
        // would wait for its own thread.
        lk.unlock();
        settle(done);
        lk.lock();
        _busy = false;
        _writerIdle.notify_all();
    }
}

// Blocks until the writer has nothing to do, then reports whether everything was stored. It and
// Flush call each other on opposite answers of HasWriter, so the two do not recurse.
bool KeyValueStore::WaitForWrites() {
    if (!HasWriter()) return Flush();
    std::unique_lock lk(_mx);
    if (!_pending.empty()) _wake = true;  // held writes get one more try
    _wakeWriter.notify_one();
    _writerIdle.wait(lk, [this] { return !_wake && !_busy; });
    return _pending.empty() && !_writerFailed.load();
}

void KeyValueStore::stopWriter() {
    if (!HasWriter()) return;
    {
        std::lock_guard lk(_mx);
        _stop = true;
        if (!_pending.empty()) _wake = true;  // a last try for what is held
    }
    _wakeWriter.notify_one();
    // Once the thread has ended, _wdb and _pending belong to this thread alone, which is why the
    // lines below take no lock. Writes that could not be stored stay in _pending, where recreate
    // still finds them.
    _writer.join();
    _writer = std::thread();
    sqlite3_close_v2(_wdb);
    _wdb = nullptr;
    if (!_pending.empty())
        log::Error("store: {} write(s) could not be saved to {} before it closed", _pending.size(),
                   _file.string());
}

namespace prefs {
namespace {
// Not owned: a bound store has to outlive its use through Store, or be unbound first with
// Bind(nullptr).
KeyValueStore* g_bound = nullptr;
}
void Bind(KeyValueStore* store) { g_bound = store; }
KeyValueStore& Store() {
    if (g_bound) return *g_bound;
    // Built at the first call without a bound store and kept until the program ends, so values
    // written before a Bind stay in this one and are not carried over.
    static KeyValueStore memory;
    return memory;
}
}  // namespace prefs

// Gives the current UTC time in a form without colons or spaces that sorts by time as plain text.
// Two calls in the same millisecond give the same stamp, so a name that must be unique needs more,
// as the number in moveAside.
std::string UtcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    char out[48];
    // The milliseconds are padded to three digits, which keeps the length fixed: 14:05:09 and 7 ms
    // ends in T140509.007Z.
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

}  // namespace engine::storage
