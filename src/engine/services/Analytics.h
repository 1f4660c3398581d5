#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::services {

// A named value an event carries: a number or a text.
struct AnalyticsField {
    std::string name;
    std::variant<double, std::string> value;
};

// One reported event: its name and fields, which the game chooses, and when it happened (UTC,
// ISO 8601).
struct AnalyticsEvent {
    std::string event;
    std::string utcTime;
    std::vector<AnalyticsField> fields;

    // The number of the field `name`; nullopt when there is no such field or it holds a text.
    std::optional<double> Number(std::string_view name) const;
};

// Where events go. Send is called on the main thread and must return at once.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Send(const AnalyticsEvent& e) = 0;
};

// The event as one line of JSON, its fields after the name and time in their order:
// {"event":"level_done","time":"...","stars":2,"name":"Docks"}.
std::string ToJsonLine(const AnalyticsEvent& e);

// Appends one JSON line per event to a file, on a writer thread so the game never waits for the
// disk. A file that cannot be written costs the events and one warning in the log, nothing more.
class JsonLinesFileSink : public IAnalyticsSink {
public:
    explicit JsonLinesFileSink(std::filesystem::path file);
    ~JsonLinesFileSink() override;  // writes what is queued, then stops the thread

    void Send(const AnalyticsEvent& e) override;
    // Waits until every event sent so far has been written (or given up on). For tests and quits.
    void Flush();

    const std::filesystem::path& File() const { return _file; }

private:
    void run();
    bool append(const std::string& line);

    std::filesystem::path _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<std::string> _queue;
    bool _busy = false;
    bool _stop = false;
    bool _warned = false;
    std::thread _thread;
};

// Sends the events the game names, with the fields it gives them. Without a sink events are
// dropped; the app installs the file sink, tests a capturing one.
class Analytics : public core::Service {
public:
    // Data only: game code sends events through it.
    explicit Analytics(core::Engine&) : Service(core::FramePhase::GameCode) {}

    static Analytics& Get();  // of the current engine

    void Send(std::string event, std::vector<AnalyticsField> fields = {});

    void SetSink(std::shared_ptr<IAnalyticsSink> sink) { _sink = std::move(sink); }
    const std::shared_ptr<IAnalyticsSink>& Sink() const { return _sink; }
    // The UTC time stamp of an event; the wall clock unless replaced (tests).
    void SetClock(std::function<std::string()> utcNow) { _utcNow = std::move(utcNow); }

    static std::string UtcNow();

private:
    std::shared_ptr<IAnalyticsSink> _sink;
    std::function<std::string()> _utcNow;
    bool _warned = false;
};

}  // namespace engine::services
