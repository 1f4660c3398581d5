#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::core {

class Engine;
class Scene;

// Per-scene machinery (a physics world, say) that lives and dies with its scene.
// The engine drives the hooks in this order each frame: FixedStep per fixed step, then Frame.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void Frame(float /*dt*/) {}
};

// A loaded scene. The engine keeps one active scene plus the scene of survivors.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex)
        : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();

    Engine& GetEngine() const { return _engine; }
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }  // -1 for the scene of survivors

    // Creates the service on first request; services are destroyed after the scene's objects.
    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = _services.find(key);
        if (it == _services.end()) {
            auto s = std::make_unique<T>(*this);
            T* raw = s.get();
            _services.emplace(key, std::move(s));
            _serviceOrder.push_back(raw);
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    const std::vector<SceneService*>& Services() const { return _serviceOrder; }

private:
    friend class Engine;
    void clearServices();

    Engine& _engine;
    std::string _name;
    int _buildIndex;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> _services;
    std::vector<SceneService*> _serviceOrder;
};

// How a scene is made: a name and a layout function that builds its objects.
struct SceneLayout {
    std::string name;
    std::function<void(Scene&)> build;
};

}  // namespace engine::core
