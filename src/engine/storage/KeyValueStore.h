#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

// Persistent integers and texts by key, on one SQLite file.
//
// Table prefs(key TEXT PRIMARY KEY, value); integers are stored as INTEGER and texts as TEXT.
// A missing key, or a key holding the other kind, reads as the default. Each write is its own
// transaction in WAL mode, so a crash loses at most the write in flight; a durable write is also
// synced to the disk before it returns.
//
// Only SQLite's own verdict (not a database, corrupt, a failed quick_check) moves a file aside,
// under a name no other file has. Any other trouble (busy, I/O, a full disk, permissions) leaves
// the file untouched: the store runs on what it could read, holds the writes it could not make
// and tries them again with the next write.
//
// With a writer (StartWriter) writes return at once: a thread with its own connection stores them
// in order, each commit synced, a burst of writes to one key coalescing into the newest.
class KeyValueStore {
public:
    // How a write ended, told to the callback that came with it.
    enum class Written {
        Stored,      // this value is in the file (synced to the disk, for a durable write)
        Superseded,  // a newer value of the key was stored in its place
    };
    // Runs once the write is in the file, on the writer's thread when there is one: it must only
    // touch what it owns (or is safe from any thread). Held writes keep theirs until they land.
    using OnWritten = std::function<void(Written)>;

    // An empty path gives a store in memory (tests, or when no folder can be written).
    explicit KeyValueStore(const std::filesystem::path& file = {});
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // What a key holds. A BLOB that is well-formed UTF-8 counts as text (and reads as one).
    enum class Kind { Missing, Null, Int, Real, Text, Blob };
    Kind KindOf(const std::string& key) const;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    bool HasKey(const std::string& key) const;
    // False when the write did not reach the file (it is held and retried with the next write).
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value, bool durable = false,
                   OnWritten onWritten = {});
    bool DeleteKey(const std::string& key);
    // Writes the value of `from`, whatever its kind, under `to` as well; false when `from` is missing
    // or the write did not reach the file.
    bool CopyValue(const std::string& from, const std::string& to, bool durable = false);
    // Tries the held writes again; true when none is left. Keys the file held that this run could
    // not read are never written over: their writes stay held (and read back) for the whole run.
    bool Flush();

    // Hands every later write to a writer thread owning its own connection (synchronous=FULL, so
    // each of its commits is synced). A write then returns at once, false only while the writer's
    // last attempt failed; reads see it at once. False, and writes stay on the calling thread, for
    // a store in memory or one that could not open its file for writing.
    bool StartWriter();
    bool HasWriter() const { return _writer.joinable(); }
    // Waits until the writer has stored what it was handed, trying held writes once more; true
    // when nothing is left unsaved. Without a writer it is Flush().
    bool WaitForWrites();

    const std::filesystem::path& File() const { return _file; }
    bool InMemory() const { return _file.empty(); }
    // Whether every write so far has reached the file. False for a store that runs in memory
    // in place of a file that could not be had (see MarkAsStandIn).
    bool Saving() const;
    // The store stands in for a file that could not be had; Saving() reports false from now on.
    void MarkAsStandIn() { _standIn = true; }
    bool IsStandIn() const { return _standIn; }
    // Where a damaged file was moved to at open, if one was.
    const std::filesystem::path& MovedAsideTo() const { return _movedAside; }
    // How many entries of a damaged file could still be read and were carried into the fresh one.
    int CarriedFromDamaged() const { return _carried; }
    // How many times the file (or its folder, or its journal) was found gone from its path at a
    // write and made again with everything this run holds.
    int Recreated() const { return _recreated; }
    // SQLite's message for the last failure, empty if none.
    std::string LastError() const;

    // How long a write waits for another connection's lock before it counts as busy.
    static constexpr int kBusyTimeoutMs = 2000;

private:
    struct Value {
        Kind kind = Kind::Null;
        std::int64_t number = 0;
        double real = 0.0;
        std::string text;  // a text's characters or a BLOB's bytes
        static Value Int(std::int64_t v) { return {Kind::Int, v, 0.0, {}}; }
        static Value Text(std::string v) { return {Kind::Text, 0, 0.0, std::move(v)}; }
    };
    static Value columnValue(sqlite3_stmt* s, int column);
    struct Pending {
        std::optional<Value> value;  // none: deleted
        bool durable = false;
        OnWritten onWritten;                // for this value
        std::vector<OnWritten> superseded;  // for the values it replaced before they were stored
    };
    using Batch = std::map<std::string, Pending>;
    enum class OpenResult { Ok, Damaged, Busy, Unavailable };

    OpenResult open(int busyTimeoutMs);
    OpenResult prepareSchema();
    OpenResult fail(const char* what);
    bool rebuildPrefs(bool keepRows);
    void copyWhatCanBeRead();
    bool readRows(sqlite3* db, std::map<std::string, Value>& out);
    void learnUnseenKeys();
    void salvageRows(std::map<std::string, Value>& out);
    bool readCopyOfWalDatabase(std::map<std::string, Value>& out);
    // Whether the file and its journal are still the ones opened, at the path.
    bool stillLinked();
    void rememberFileIds();
    void recreate();
    void close();
    void moveAside();
    sqlite3_stmt* prepare(const char* sql) const;
    std::optional<Value> lookup(const std::string& key) const;
    bool write(const std::string& key, std::optional<Value> value, bool durable, OnWritten onWritten = {});
    bool applyPending();
    // Writes the batch (keys never read skipped) in one transaction on `db`; the failing message
    // in `error`, the keys tried in `keys`.
    bool commit(sqlite3* db, const Batch& batch, std::string& keys, std::string& error) const;
    static void settle(Batch& done);
    void setError(std::string message) const;
    void writerLoop();
    void stopWriter();

    std::filesystem::path _file;
    std::filesystem::path _movedAside;
    sqlite3* _db = nullptr;
    // Detached: the file could not be opened for writing; reads come from what was copied.
    bool _detached = false;
    // Whether the copy holds the whole file (or there was no file), so writing back loses nothing.
    bool _copiedAll = false;
    // Keys the file held that this run never read: never written over, their writes stay held.
    std::set<std::string> _unseen;
    bool _standIn = false;
    int _carried = 0;
    int _recreated = 0;
    // The file and its journal as opened (device, inode); 0 for the journal until it is seen.
    std::pair<std::uint64_t, std::uint64_t> _fileId{0, 0}, _walId{0, 0};
    std::map<std::string, Value> _copy;
    // Writes not yet in the file: held (no writer) or waiting for the writer. Guarded by _mx.
    Batch _pending;
    mutable std::mutex _errorMx;
    mutable std::string _lastError;

    // The writer. _inFlight is the batch it is storing; the game thread only reads it (under _mx).
    sqlite3* _wdb = nullptr;
    std::thread _writer;
    mutable std::mutex _mx;
    std::condition_variable _wakeWriter, _writerIdle;
    Batch _inFlight;
    bool _wake = false, _busy = false, _stop = false;
    std::atomic<bool> _writerFailed{false};
};

// UTC time to the millisecond (20261223T201925.123Z), for the names of what is set aside: two
// starts in one second must not share a name.
std::string UtcStamp();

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
