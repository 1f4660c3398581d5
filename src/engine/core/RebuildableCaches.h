#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine::core {

// Memory the process can give back when the system runs low: caches whose contents are made again
// when next asked for. Each cache registers how to measure itself and how to drop what it holds;
// the app drops them all when the phone warns of low memory.
//
// The warning may come on another thread than the one that draws, while no frame runs. A purge
// must therefore only touch what a frame would (and what threads of its own guard); a cache of GL
// objects only asks for its purge there and carries it out on the drawing thread at its next frame.
// A purge or a measure must not add or remove caches.
class RebuildableCaches {
public:
    struct Cache {
        std::string name;
        std::function<std::size_t()> bytes;  // held now, roughly
        std::function<void()> purge;
    };

    // Keeps its cache in the list while it lives.
    class Registration {
    public:
        Registration() = default;
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        friend class RebuildableCaches;
        explicit Registration(int id) : _id(id) {}
        int _id = 0;
    };

    [[nodiscard]] static Registration Add(Cache cache);

    // Drops every cache; the bytes they held before, as measured then.
    static std::size_t PurgeAll();

    struct Size {
        std::string name;
        std::size_t bytes = 0;
    };
    static std::vector<Size> Sizes();
    // The bytes of the caches of that name (0 when none is registered).
    static std::size_t BytesOf(const std::string& name);
};

}  // namespace engine::core
