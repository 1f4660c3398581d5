#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::core {

// One instance per service type, made on first request with its owner, kept in creation order
// (the order their hooks run in) and torn down newest first.
template <class Base, class Owner>
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    template <class T>
    T& Get(Owner& owner) {
        auto it = _byType.find(std::type_index(typeid(T)));
        if (it != _byType.end()) return static_cast<T&>(*it->second);
        auto made = std::make_unique<T>(owner);
        T* raw = made.get();
        _byType.emplace(std::type_index(typeid(T)), raw);
        _ordered.push_back(std::move(made));
        return *raw;
    }

    template <class T>
    T* Find() const {
        auto it = _byType.find(std::type_index(typeid(T)));
        return it == _byType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // By index: a service's hook may create another service, which joins the end of this pass.
    template <class F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < _ordered.size(); ++i) f(*_ordered[i]);
    }

    // Newest first: later services may lean on earlier ones.
    void Clear() {
        _byType.clear();
        while (!_ordered.empty()) _ordered.pop_back();
    }

private:
    std::unordered_map<std::type_index, Base*> _byType;
    std::vector<std::unique_ptr<Base>> _ordered;
};

}  // namespace engine::core
