#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine::core {

// Whether `object` is a T (what dynamic_cast<const T*> tells). The answer is the same for every
// object of one class, so searches over many objects pay for one cast per class instead of a walk
// of the class tree per object. Kept per thread: a scene may be built on a worker.
template <class T, class Base>
bool IsA(const Base& object) {
    if constexpr (std::is_base_of_v<T, Base>) {
        return true;
    } else {
        thread_local std::unordered_map<const std::type_info*, bool> known;
        thread_local const std::type_info* lastType = nullptr;
        thread_local bool lastAnswer = false;
        const std::type_info* type = &typeid(object);
        if (type == lastType) return lastAnswer;
        auto [it, added] = known.try_emplace(type, false);
        if (added) it->second = dynamic_cast<const T*>(&object) != nullptr;
        lastType = type;
        lastAnswer = it->second;
        return lastAnswer;
    }
}

}  // namespace engine::core
