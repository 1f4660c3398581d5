#pragma once

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

// Persistent integers and texts by key, on one SQLite file.
//
// Table prefs(key TEXT PRIMARY KEY, value); integers are stored as INTEGER and texts as TEXT.
// A missing key, or a key holding the other kind, reads as the default. Each write is its own
// transaction in WAL mode, so a crash loses at most the write in flight. A file that is not a
// readable database is moved aside (never overwritten) and a fresh store takes its place.
class KeyValueStore {
public:
    // An empty path gives a store in memory (tests, or when no folder can be written).
    explicit KeyValueStore(const std::filesystem::path& file = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    bool HasKey(const std::string& key) const;
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);

    const std::filesystem::path& File() const { return _file; }
    bool InMemory() const { return _file.empty(); }
    // Where a damaged file was moved to at open, if one was.
    const std::filesystem::path& MovedAsideTo() const { return _movedAside; }

private:
    bool open();
    bool prepareSchema();
    void close();
    void moveAside();
    sqlite3_stmt* prepare(const char* sql) const;

    std::filesystem::path _file;
    std::filesystem::path _movedAside;
    sqlite3* _db = nullptr;
};

// The store the game's code reads and writes; bound by the app (and by tests).
// Unbound, it falls back to a store in memory so nothing crashes.
namespace prefs {
void Bind(KeyValueStore* store);
KeyValueStore& Store();
inline int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
inline void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
inline std::string GetString(const std::string& key, const std::string& defaultValue = {}) {
    return Store().GetString(key, defaultValue);
}
inline void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
inline bool HasKey(const std::string& key) { return Store().HasKey(key); }
}  // namespace prefs

}  // namespace engine::storage
