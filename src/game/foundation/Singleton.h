#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "game/foundation/SingletonResets.h"

namespace game::foundation {

// A plain shared object, created on first use and kept for the whole run.
// T derives from Singleton<T> and has a public parameterless constructor.
template <class T>
class Singleton {
public:
    static T& Instance() {
        T* current = _instance.load(std::memory_order_acquire);
        if (current) return *current;  // no lock once created
        std::lock_guard<std::mutex> lock(syslock);
        current = _instance.load(std::memory_order_relaxed);
        if (!current) {
            // A throwing constructor leaves the instance unset; the lock guard releases either way.
            owner() = std::make_unique<T>();
            current = owner().get();
            _instance.store(current, std::memory_order_release);
            SingletonResets::Add(&Singleton<T>::ResetInstance);
        }
        return *current;
    }

    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    // Drops the instance so the next Instance() builds a fresh one. For tests and for tearing an
    // app down; the game itself never calls it.
    static void ResetInstance() {
        std::lock_guard<std::mutex> lock(syslock);
        _instance.store(nullptr, std::memory_order_release);
        owner().reset();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static std::unique_ptr<T>& owner() {
        static std::unique_ptr<T> o;
        return o;
    }
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex syslock;
};

}  // namespace game::foundation
