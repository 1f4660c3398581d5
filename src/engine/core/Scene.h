#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/core/ServiceRegistry.h"

namespace engine::core {

class Engine;
class Scene;

// A loaded scene. The engine keeps one active scene plus the scene of survivors.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex)
        : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();

    Engine& GetEngine() const { return _engine; }
    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }  // -1 for the scene of survivors

    // Per-scene machinery (a physics world, say) that lives and dies with the scene: made on first
    // request, destroyed after the scene's objects.
    template <class T>
    T& Service() {
        return _services.template Get<T>(*this);
    }
    template <class T>
    T* FindService() const {
        return _services.template Find<T>();
    }
    template <class F>
    void ForEachService(F&& f) const {
        _services.ForEach(std::forward<F>(f));
    }

private:
    friend class Engine;
    void clearServices();

    Engine& _engine;
    std::string _name;
    int _buildIndex;
    ServiceRegistry<core::Service, Scene> _services;
};

// How a scene is made: a name and a layout function that builds its objects.
struct SceneLayout {
    std::string name;
    std::function<void(Scene&)> build;
};

}  // namespace engine::core
