#include "engine/core/Scene.h"

namespace engine::core {

Scene::~Scene() { clearServices(); }

void Scene::clearServices() {
    // Newest first: later services may lean on earlier ones.
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) {
        _services.erase(std::type_index(typeid(**it)));
    }
    _services.clear();
    _serviceOrder.clear();
}

}  // namespace engine::core
