#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ClassMatch.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine::core {

class Engine;
class Scene;

// A node of the scene: name, tag, layer, active flag, transform and components.
// Created through Engine::CreateObject (or a template); owned by the engine, never deleted by hand.
class SceneObject : public Tracked {
public:
    SceneObject(Engine& engine, Scene* scene, std::string name);
    ~SceneObject() override;

    Engine& GetEngine() const { return _engine; }
    Scene* GetScene() const { return _scene; }

    // Unique for the run; never reused, unlike addresses.
    std::int64_t InstanceId() const { return _instanceId; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Re-parent; with worldPositionStays the world position, rotation and scale are kept.
    // A null parent makes the object a root of its scene.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* Parent() const;
    std::vector<SceneObject*> Children() const;

    bool IsDestroyed() const { return _destroyPending || !IsAlive(); }
    // An object survives scene loads while it belongs to the survivors' scene (DontDestroyOnLoad, or
    // parented under such an object); re-parenting into another scene moves it there.
    bool SurvivesSceneLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }

    // Look-ups; T may be a component type or an interface that components implement.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (c->_destroyed || !IsA<T>(*c)) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components) {
            if (c->_destroyed || !IsA<T>(*c)) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children()) {
            if (auto* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (auto* found = t->Object().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Finds a descendant by name (depth first); a '/' separated path walks levels.
    SceneObject* FindChild(const std::string& pathOrName) const;

private:
    friend class Engine;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components) {
            if (c->_destroyed || !IsA<T>(*c)) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : _transform.Children())
            child->Object().collectInChildren<T>(out, includeInactive);
    }
    void attachComponent(std::unique_ptr<Component> c);
    void setSceneRecursive(Scene* scene);

    Engine& _engine;
    Scene* _scene;
    std::int64_t _instanceId;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    std::size_t _slot = 0;  // in the engine's object list, kept by the engine
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine::core
