#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Starts the game's own binary with `args`. Its standard output goes to `outFd` and its errors to
// `errFd` when those are >= 0 (the same descriptor may be given for both).
pid_t LaunchGame(const std::vector<std::string>& args, int outFd = -1, int errFd = -1);
// Waits for it to end: its exit status, or 128 + the signal that ended it.
int WaitExit(pid_t pid);
int RunGame(const std::vector<std::string>& args);
// Starts it with its standard output, and its errors too when `withErrors`, written to `file`.
pid_t LaunchGameTo(const std::vector<std::string>& args, const std::filesystem::path& file, bool withErrors);

// A run to its end and what it printed on both streams.
struct GameOutput {
    int status = -1;  // as WaitExit has it
    std::string printed;
};
GameOutput RunGamePrinting(const std::vector<std::string>& args);

// The store read and written the way a person with the sqlite3 tool would: a value of table
// `prefs`, "<none>" when the key is not there, "<no db>" when the file cannot be opened.
std::string StoredValue(const std::filesystem::path& db, const std::string& key);
// False (with a test failure) when the write did not go through.
bool StoreValue(const std::filesystem::path& db, const std::string& key, const std::string& text);
bool StoreValue(const std::filesystem::path& db, const std::string& key, int value);
bool StoreValue(const std::filesystem::path& db, const std::string& key, double value);
bool StoreBlob(const std::filesystem::path& db, const std::string& key, const std::string& bytes);
// SQLite's typeof() of a stored value ("integer", "real", "text", "blob", "null"), "<none>" without one.
std::string StoredType(const std::filesystem::path& db, const std::string& key);

}  // namespace testing_support
