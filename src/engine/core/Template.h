#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::core {

class SceneObject;

// A named builder of an object tree. Instantiating runs the builder on a fresh root object, so
// every instance is built the same way; there is no copying of live objects.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace engine::core
