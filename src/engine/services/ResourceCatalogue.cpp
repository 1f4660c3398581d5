/*
 * Keeps templates and images in two maps keyed by path. An image entry holds either a maker, run
 * on load with its result kept, or a ready image. The low-memory registration calls back into the
 * methods that count and drop made images; both pass over ready ones.
 */
#include "engine/services/ResourceCatalogue.h"

#include <cassert>

namespace engine::services {

ResourceCatalogue::ResourceCatalogue(core::Engine&) : Service(core::FramePhase::GameCode) {
    // The callbacks hold `this`. _lowMemory is declared after the maps, so it is destroyed before
    // them.
    _lowMemory = core::RebuildableCaches::Add(
        {"catalogue images", [this] { return MadeImageBytes(); }, [this] { DropMadeImages(); }});
}

std::size_t ResourceCatalogue::MadeImageBytes() const {
    std::size_t total = 0;
    for (const auto& [path, e] : _images) {
        const render::Bitmap* b = e.make ? e.cached.get() : nullptr;
        if (!b) continue;
        total += b->rgba.size();
        if (b->painting && b->painting->Painted()) total += b->ByteSize();
    }
    return total;
}

void ResourceCatalogue::DropMadeImages() {
    // Ready images are kept: without a maker they would load as null from then on.
    for (auto& [path, e] : _images)
        if (e.make) e.cached.reset();
}

void ResourceCatalogue::RegisterTemplate(const std::string& path, core::TemplatePtr tmpl) {
    _templates[path] = std::move(tmpl);
}

void ResourceCatalogue::RegisterTemplate(const std::string& path,
                                         std::function<void(core::SceneObject&)> build) {
    // The name is the part after the last slash: "props/cars/van" gives "van", and a path without
    // a slash is used whole.
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    _templates[path] = std::make_shared<core::Template>(core::Template{std::move(name), std::move(build)});
}

void ResourceCatalogue::RegisterImage(const std::string& path, std::function<render::BitmapPtr()> make) {
    // Replacing the entry also drops a picture made by the earlier maker, so the next load runs
    // the new one.
    _images[path] = ImageEntry{std::move(make), nullptr};
}

void ResourceCatalogue::RegisterImage(const std::string& path, render::BitmapPtr image) {
    _images[path] = ImageEntry{nullptr, std::move(image)};
}

core::TemplatePtr ResourceCatalogue::LoadTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : it->second;
}

render::BitmapPtr ResourceCatalogue::LoadImage(const std::string& path) const {
    auto it = _images.find(path);
    if (it == _images.end()) return nullptr;
    // A maker that returns null leaves the cache empty and is run again on the next load.
    if (!it->second.cached && it->second.make) it->second.cached = it->second.make();
    return it->second.cached;
}

core::SceneObject* ResourceCatalogue::Instantiate(const std::string& path, const glm::vec3& position,
                                                  const glm::quat& rotation, core::SceneObject* parent) {
    auto tmpl = LoadTemplate(path);
    core::Engine* engine = core::Engine::Current();
    // Also null when no engine is running, whereas Current() requires one.
    if (!tmpl || !engine) return nullptr;
    return engine->Instantiate(*tmpl, position, rotation, parent);
}

ResourceCatalogue& ResourceCatalogue::Current() {
    core::Engine* engine = core::Engine::Current();
    assert(engine && "no engine is running");
    return engine->Service<ResourceCatalogue>();
}

}  // namespace engine::services
