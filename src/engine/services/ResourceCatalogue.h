#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/RebuildableCaches.h"
#include "engine/core/Template.h"
#include "engine/render/Bitmap.h"

namespace engine::services {

// Templates and images by resource path. Content registers them once; anyone loads them by path.
// A path with nothing stored loads as null.
class ResourceCatalogue : public core::Service {
public:
    // Data only: game code instantiates from it.
    explicit ResourceCatalogue(core::Engine&);

    // Registering a path again replaces what was stored there.
    void RegisterTemplate(const std::string& path, core::TemplatePtr tmpl);
    void RegisterTemplate(const std::string& path, std::function<void(core::SceneObject&)> build);
    // Images are made on first load and kept; generating a picture each time would be wasteful.
    // On low memory the made ones are let go (those in use stay with their users) and made again
    // when next loaded.
    void RegisterImage(const std::string& path, std::function<render::BitmapPtr()> make);
    void RegisterImage(const std::string& path, render::BitmapPtr image);

    core::TemplatePtr LoadTemplate(const std::string& path) const;
    // Null when nothing is stored at `path`.
    render::BitmapPtr LoadImage(const std::string& path) const;

    // Builds the template at `path`; null when nothing is stored there.
    core::SceneObject* Instantiate(const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                                   const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                   core::SceneObject* parent = nullptr);

    // The catalogue of the current engine.
    static ResourceCatalogue& Current();

    // Pixels of the made images kept now, and letting them go.
    std::size_t MadeImageBytes() const;
    void DropMadeImages();

private:
    struct ImageEntry {
        std::function<render::BitmapPtr()> make;
        mutable render::BitmapPtr cached;
    };
    std::unordered_map<std::string, core::TemplatePtr> _templates;
    std::unordered_map<std::string, ImageEntry> _images;
    core::RebuildableCaches::Registration _lowMemory;
};

}  // namespace engine::services
