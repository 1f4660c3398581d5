/*
 * Clears the scene's service registry, at the latest in the destructor.
 */
#include "engine/core/Scene.h"

namespace engine::core {

Scene::~Scene() { clearServices(); }

void Scene::clearServices() { _services.Clear(); }

}  // namespace engine::core
