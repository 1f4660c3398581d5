#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine::core::log {

enum class Level { Info, Warning, Error };

// The console, and a rotating file once Init has been given one (its folder is made if missing).
// `name` is the logger's, the program's.
void Init(const std::filesystem::path& file, bool console = true, const std::string& name = "log");
void Shutdown();
std::shared_ptr<spdlog::logger> Logger();

template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->error(fmt, std::forward<Args>(args)...);
}

struct Entry {
    Level level;
    std::string message;
};

// Records every message while it lives; tests read what was logged, in order.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> Entries() const;
    bool Contains(Level level, const std::string& message) const;
    int Count(Level level, const std::string& message) const;
    int Count(Level level) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine::core::log
