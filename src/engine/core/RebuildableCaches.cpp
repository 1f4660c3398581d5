/*
 * Keeps a process-wide, mutex-guarded list of caches that can be measured and purged together. Add
 * files an entry under a fresh id and hands back a Registration that removes it on destruction.
 * The callbacks run while the list is locked, and std::mutex is not recursive, so a callback must
 * not call back into this class.
 */
#include "engine/core/RebuildableCaches.h"

#include <algorithm>
#include <mutex>

namespace engine::core {

namespace {
struct Entry {
    int id;
    RebuildableCaches::Cache cache;
};
struct List {
    std::mutex mutex;
    std::vector<Entry> entries;
    // Starts at 1 because id 0 marks a Registration that holds nothing.
    int nextId = 1;
};
// Never destroyed: caches of static objects unregister during the program's exit.
List& list() {
    static List* l = new List();
    return *l;
}

std::size_t measure(const RebuildableCaches::Cache& c) { return c.bytes ? c.bytes() : 0; }
}  // namespace

RebuildableCaches::Registration::~Registration() {
    if (_id == 0) return;
    List& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    std::erase_if(l.entries, [this](const Entry& e) { return e.id == _id; });
}

RebuildableCaches::Registration::Registration(Registration&& other) noexcept : _id(other._id) {
    other._id = 0;
}

RebuildableCaches::Registration& RebuildableCaches::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Takes over this object's old id and unregisters it at the closing brace; just
        // overwriting _id would leave the old cache listed.
        Registration gone(std::move(*this));
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

RebuildableCaches::Registration RebuildableCaches::Add(Cache cache) {
    List& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    const int id = l.nextId++;
    l.entries.push_back({id, std::move(cache)});
    return Registration(id);
}

std::size_t RebuildableCaches::PurgeAll() {
    List& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    std::size_t total = 0;
    for (Entry& e : l.entries) {
        // Measured before the purge, which may leave nothing to count.
        total += measure(e.cache);
        if (e.cache.purge) e.cache.purge();
    }
    return total;
}

std::vector<RebuildableCaches::Size> RebuildableCaches::Sizes() {
    List& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    std::vector<Size> out;
    out.reserve(l.entries.size());
    for (const Entry& e : l.entries) out.push_back({e.cache.name, measure(e.cache)});
    return out;
}

// Names need not be unique: two caches of one name holding 100 and 50 bytes give 150.
std::size_t RebuildableCaches::BytesOf(const std::string& name) {
    List& l = list();
    const std::lock_guard<std::mutex> lock(l.mutex);
    std::size_t total = 0;
    for (const Entry& e : l.entries)
        if (e.cache.name == name) total += measure(e.cache);
    return total;
}

}  // namespace engine::core
