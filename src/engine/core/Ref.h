#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine::core {

// Shared flag that outlives its owner so weak references can tell it is gone.
struct LifeFlag {
    bool alive = true;
};

// Base of everything a Ref can point at: scene objects and components.
class Tracked {
public:
    Tracked() : _life(std::make_shared<LifeFlag>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { _life->alive = false; }

    const std::shared_ptr<LifeFlag>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }

protected:
    // Called when the engine tears the object down, before its memory goes away.
    void markDead() { _life->alive = false; }

private:
    std::shared_ptr<LifeFlag> _life;
};

// Weak reference to a scene object or component (or an interface a component implements).
// Never dangles: Get() yields null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { reset(ptr); }  // NOLINT: implicit on purpose, like a pointer

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT
        reset(other.Get());
    }

    T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    // Identity comparison; two refs to the same (even dead) target compare equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a._ptr == b._ptr && a._life == b._life; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void reset(T* ptr) {
        _ptr = ptr;
        _life.reset();
        if (!ptr) return;
        if constexpr (std::is_base_of_v<Tracked, T>) {
            _life = static_cast<const Tracked*>(ptr)->Life();
        } else {
            auto* tracked = dynamic_cast<const Tracked*>(ptr);
            assert(tracked && "Ref target must be a scene object or component");
            if (tracked) _life = tracked->Life();
        }
    }

    T* _ptr = nullptr;
    std::shared_ptr<LifeFlag> _life;
};

}  // namespace engine::core
