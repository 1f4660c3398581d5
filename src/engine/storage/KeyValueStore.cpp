#include "engine/storage/KeyValueStore.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine::storage {

namespace log = engine::core::log;

namespace {
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

std::string utcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}
}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : _file(file) {
    if (open()) return;
    if (!_file.empty()) {
        log::Error("store: {} is not a readable database; moving it aside", _file.string());
        close();
        moveAside();
        if (open()) return;
        log::Error("store: cannot create {}; progress will not be kept this run", _file.string());
        close();
    }
    _file.clear();
    if (!open()) log::Error("store: cannot open a store in memory");
}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open() {
    const std::string name = _file.empty() ? ":memory:" : _file.string();
    if (!_file.empty() && _file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(_file.parent_path(), ec);
    }
    if (sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    return prepareSchema();
}

bool KeyValueStore::prepareSchema() {
    // Reading the schema is what fails on a file that is not a database.
    if (sqlite3_exec(_db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    {
        Stmt check{prepare("PRAGMA quick_check;")};
        if (!check.s || sqlite3_step(check.s) != SQLITE_ROW) return false;
        const unsigned char* res = sqlite3_column_text(check.s, 0);
        if (!res || std::string(reinterpret_cast<const char*>(res)) != "ok") return false;
    }
    if (sqlite3_exec(_db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_exec(_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        return false;
    }
    // A prefs table of some other shape is as unusable as a damaged file.
    Stmt probe{prepare("SELECT key, value FROM prefs LIMIT 1;")};
    return probe.s != nullptr;
}

void KeyValueStore::close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void KeyValueStore::moveAside() {
    const std::filesystem::path target = _file.string() + ".corrupt-" + utcStamp();
    std::error_code ec;
    std::filesystem::rename(_file, target, ec);
    if (ec) {
        log::Error("store: cannot move {} aside: {}", _file.string(), ec.message());
        return;
    }
    _movedAside = target;
    // Journal files belong to the damaged database; keep them with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = _file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target.string() + suffix, ec);
    }
    log::Error("store: damaged store kept as {}", target.string());
}

sqlite3_stmt* KeyValueStore::prepare(const char* sql) const {
    if (!_db) return nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &s, nullptr) != SQLITE_OK) {
        if (s) sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    Stmt st{prepare("SELECT value FROM prefs WHERE key = ?1;")};
    if (!st.s) return defaultValue;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.s) != SQLITE_ROW || sqlite3_column_type(st.s, 0) != SQLITE_INTEGER)
        return defaultValue;
    const sqlite3_int64 v = sqlite3_column_int64(st.s, 0);
    if (v < INT32_MIN || v > INT32_MAX) return defaultValue;
    return static_cast<int>(v);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    Stmt st{prepare("SELECT value FROM prefs WHERE key = ?1;")};
    if (!st.s) return defaultValue;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.s) != SQLITE_ROW || sqlite3_column_type(st.s, 0) != SQLITE_TEXT) return defaultValue;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)));
}

bool KeyValueStore::HasKey(const std::string& key) const {
    Stmt st{prepare("SELECT 1 FROM prefs WHERE key = ?1;")};
    if (!st.s) return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_ROW;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    Stmt st{
        prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value;")};
    if (!st.s) return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 2, value);
    const bool ok = sqlite3_step(st.s) == SQLITE_DONE;
    if (!ok) log::Error("store: cannot write {}: {}", key, sqlite3_errmsg(_db));
    return ok;
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Stmt st{
        prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value;")};
    if (!st.s) return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st.s) == SQLITE_DONE;
    if (!ok) log::Error("store: cannot write {}: {}", key, sqlite3_errmsg(_db));
    return ok;
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    Stmt st{prepare("DELETE FROM prefs WHERE key = ?1;")};
    if (!st.s) return false;
    sqlite3_bind_text(st.s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.s) == SQLITE_DONE;
}

namespace prefs {
namespace {
KeyValueStore* g_bound = nullptr;
}
void Bind(KeyValueStore* store) { g_bound = store; }
KeyValueStore& Store() {
    if (g_bound) return *g_bound;
    static KeyValueStore memory;
    return memory;
}
}  // namespace prefs

}  // namespace engine::storage
