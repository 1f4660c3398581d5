/*
 * Keeps one process-wide logger, swaps it when Init is called, and lets a Capture listen in on it.
 * Logger makes a plain stderr logger when none exists yet, so logging works before Init. Init
 * builds a whole new logger and carries over the old sinks other than the console and file ones,
 * which is how a live Capture goes on recording. Capture attaches to and detaches from whichever
 * logger is current at that moment.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#endif

namespace engine::core::log {

namespace {
std::shared_ptr<spdlog::logger>& instance() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}

std::shared_ptr<spdlog::logger> makeDefault() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("log", console);
    logger->set_level(spdlog::level::info);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return logger;
}
}  // namespace

std::shared_ptr<spdlog::logger> Logger() {
    auto& l = instance();
    if (!l) l = makeDefault();
    return l;
}

void Init(const std::filesystem::path& file, bool console, const std::string& name) {
    std::vector<spdlog::sink_ptr> sinks;
    if (console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
#ifdef __ANDROID__
    // A phone has no console to read: logcat is where its log is seen.
    sinks.push_back(std::make_shared<spdlog::sinks::android_sink_mt>(std::string(name)));
#endif
    if (!file.empty()) {
        try {
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            // Rotates at 1024 * 1024 bytes (1 MiB) and keeps up to 3 older files.
            sinks.push_back(
                std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), 1024 * 1024, 3));
        } catch (const std::exception& e) {
            // No file log is no reason to stop the game; say so on the console.
            if (console)
                fprintf(stderr, "log: cannot open log file %s: %s\n", file.string().c_str(), e.what());
        }
    }
    // Keep sinks that tests attached.
    auto old = instance();
    auto logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    if (old) {
        // Old console and file sinks stay behind: this call's arguments decide on those, and
        // keeping them would write lines twice.
        for (auto& s : old->sinks()) {
            if (dynamic_cast<spdlog::sinks::stderr_color_sink_mt*>(s.get())) continue;
            if (dynamic_cast<spdlog::sinks::rotating_file_sink_mt*>(s.get())) continue;
            logger->sinks().push_back(s);
        }
    }
    logger->set_level(spdlog::level::info);
    // Reaches only the sinks attached by now, so it must come after the loop above.
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v");
    // Info is also the lowest level let through, so every accepted message is flushed at once.
    logger->flush_on(spdlog::level::info);
    instance() = logger;
}

// Only flushes; the logger stays in place and can still be used.
void Shutdown() {
    if (auto& l = instance()) l->flush();
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Entry> entries;

protected:
    // Runs under the base sink's mutex. Levels below warn count as Info, err and critical both as
    // Error. The payload is a view with no promised terminating null, hence the copy by length.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        Level level = Level::Info;
        if (msg.level == spdlog::level::warn) level = Level::Warning;
        if (msg.level >= spdlog::level::err) level = Level::Error;
        entries.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

Capture::Capture() : _sink(std::make_shared<Sink>()) { Logger()->sinks().push_back(_sink); }

// The logger shares ownership of the sink, so without this it would go on recording after the
// Capture is gone.
Capture::~Capture() {
    auto& sinks = Logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), std::static_pointer_cast<spdlog::sinks::sink>(_sink)),
                sinks.end());
}

std::vector<Entry> Capture::Entries() const {
    return _sink->entries;  // all logging happens on the main thread
}

bool Capture::Contains(Level level, const std::string& message) const { return Count(level, message) > 0; }

int Capture::Count(Level level, const std::string& message) const {
    int n = 0;
    for (auto& e : Entries()) {
        if (e.level == level && e.message == message) ++n;
    }
    return n;
}

int Capture::Count(Level level) const {
    int n = 0;
    for (auto& e : Entries()) {
        if (e.level == level) ++n;
    }
    return n;
}

void Capture::Clear() { _sink->entries.clear(); }

}  // namespace engine::core::log
