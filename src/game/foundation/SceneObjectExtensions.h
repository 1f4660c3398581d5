/*
 * Offers component look-ups on a scene object and its relatives that answer with a bool and fill
 * an out parameter. The single look-ups pass the engine's answer on, while the list and random
 * ones share collect, which walks the tree itself and leaves out switched-off branches.
 */
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game::foundation {

// Component look-ups that report through a bool whether anything was found.
struct SceneObjectExtensions {
    using SceneObject = engine::core::SceneObject;

    template <class T>
    static bool TryGetComponent(const SceneObject& obj, T*& out) {
        // `out` is overwritten even on failure, so a caller's earlier pointer becomes null.
        out = obj.GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    static bool TryGetComponentInParent(const SceneObject& obj, T*& out) {
        out = obj.GetComponentInParent<T>();
        return out != nullptr;
    }
    template <class T>
    static bool TryGetComponentInChildren(const SceneObject& obj, T*& out) {
        out = obj.GetComponentInChildren<T>(true);
        return out != nullptr;
    }
    // The object's own T and those of its descendants that are switched on below it.
    // True whenever a list was produced, an empty one included.
    template <class T>
    static bool TryGetComponentsInChildren(const SceneObject& obj, std::vector<T*>& out) {
        // Earlier contents are dropped here because collect only appends.
        out.clear();
        collect(obj, out);
        return true;
    }
    template <class T>
    static bool TryGetRandomComponentInChildren(const SceneObject& obj, T*& out) {
        std::vector<T*> all;
        collect(obj, all);
        // Leaves before the random generator is used, as there is nothing to choose from.
        if (all.empty()) {
            out = nullptr;
            return false;
        }
        // Relies on Range leaving out its upper bound: with three found, the index is 0, 1 or 2.
        const int i = obj.GetEngine().GetRandom().Range(0, static_cast<int>(all.size()));
        out = all[static_cast<std::size_t>(i)];
        return out != nullptr;
    }
    // Goes depth first, an object's own components before its children's. A switched-off child is
    // skipped with its whole subtree, even if objects further down are on; the starting object's
    // own state is not tested.
    template <class T>
    static void collect(const SceneObject& obj, std::vector<T*>& out) {
        for (T* t : obj.GetComponents<T>()) out.push_back(t);
        for (SceneObject* child : obj.Children()) {
            if (child->ActiveSelf()) collect(*child, out);
        }
    }

    template <class T>
    static bool HasComponent(const SceneObject& obj) {
        return obj.GetComponent<T>() != nullptr;
    }
    template <class T>
    static bool HasComponentInChild(const SceneObject& obj) {
        return obj.GetComponentInChildren<T>(true) != nullptr;
    }
};

}  // namespace game::foundation
