/*
 * Stamps events with a time and hands them to the installed sink. The file sink turns an event
 * into a JSON line on the caller's thread and queues the text; one writer thread takes lines off
 * the queue and appends them to the file. A mutex guards the queue and the flags, _wake tells the
 * writer of work or of the stop, and _drained tells Flush that nothing is queued or being written.
 */
#include "engine/services/Analytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::services {

// The first field of that name decides: if it holds a text the answer is nullopt, even when a
// later field of the same name holds a number.
std::optional<double> AnalyticsEvent::Number(std::string_view name) const {
    for (const AnalyticsField& f : fields) {
        if (f.name != name) continue;
        if (const double* d = std::get_if<double>(&f.value)) return *d;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string ToJsonLine(const AnalyticsEvent& e) {
    // The ordered type keeps insertion order. A repeated field name overwrites the earlier value
    // but stays in its place.
    nlohmann::ordered_json j;
    j["event"] = e.event;
    j["time"] = e.utcTime;
    for (const AnalyticsField& f : e.fields) {
        if (f.name == "event" || f.name == "time") continue;  // never in place of the line's own
        if (const std::string* text = std::get_if<std::string>(&f.value)) {
            j[f.name] = *text;
            continue;
        }
        // Counts are whole numbers; keep them plain ("2", not "2.0"). JSON has no NaN: left out.
        const double d = std::get<double>(f.value);
        // The 1e15 bound keeps the cast well inside long long, as converting a double out of range
        // is undefined. So 2.0 is written as 2, while 2.5 and 1e15 stay floating point.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            j[f.name] = static_cast<long long>(d);
        else if (std::isfinite(d))
            j[f.name] = d;
    }
    // Line breaks inside texts come out escaped, so the result is one line. dump throws on text
    // that is not valid UTF-8; Analytics::Send catches that.
    return j.dump();
}

// _thread is declared last, so the members run() uses are built before it starts.
JsonLinesFileSink::JsonLinesFileSink(std::filesystem::path file)
    : _file(std::move(file)), _thread([this] { run(); }) {}

JsonLinesFileSink::~JsonLinesFileSink() {
    {
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void JsonLinesFileSink::Send(const AnalyticsEvent& e) {
    std::string line = ToJsonLine(e);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(line));
    }
    _wake.notify_one();
}

void JsonLinesFileSink::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    // An empty queue is not enough: the last line may be off the queue and still on its way to the
    // file, which _busy shows.
    _drained.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void JsonLinesFileSink::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        // Leaves only once the queue is empty, so a stop still lets the remaining lines be
        // written.
        if (_queue.empty() && _stop) break;
        std::string line = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        // The file is written without the lock, so Send does not wait for the disk.
        lock.unlock();
        const bool ok = append(line);
        lock.lock();
        _busy = false;
        if (!ok && !_warned) {
            _warned = true;
            lock.unlock();
            core::log::Warning("analytics: cannot write {}; events are dropped", _file.string());
            lock.lock();
        }
        // Tested after the lock is back, as Send may have queued more while the line was written
        // or the warning logged.
        if (_queue.empty()) _drained.notify_all();
    }
    _drained.notify_all();
}

bool JsonLinesFileSink::append(const std::string& line) {
    // Plain C streams: no exceptions, and one write per line keeps lines whole.
    std::FILE* f = std::fopen(_file.string().c_str(), "ab");
    if (!f) return false;
    const std::string text = line + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing comes first so it happens after a short write too, and its result counts because
    // buffered bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

Analytics& Analytics::Get() { return core::Engine::Get().Service<Analytics>(); }

std::string Analytics::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];  // room for any year the clock can give
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

void Analytics::Send(std::string event, std::vector<AnalyticsField> fields) {
    if (!_sink) return;
    AnalyticsEvent e{std::move(event), _utcNow ? _utcNow() : UtcNow(), std::move(fields)};
    // The first failure is logged and later ones pass silently, but the sink is still tried for
    // each event.
    try {
        _sink->Send(e);
    } catch (const std::exception& ex) {
        // A report is never worth a stopped game.
        if (!_warned) core::log::Warning("analytics: event {} lost: {}", e.event, ex.what());
        _warned = true;
    } catch (...) {
        if (!_warned) core::log::Warning("analytics: event {} lost", e.event);
        _warned = true;
    }
}

}  // namespace engine::services
