/*
 * Ties an object's active state, scene and components to its place in the transform tree. Parent
 * and child links live in the Transforms; the code here walks them and goes back to the objects.
 * SetActive and SetParent compare the effective active state before and after, and tell the engine
 * only when it changed.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace engine::core {

namespace {
std::int64_t nextInstanceId() {
    static std::int64_t next = 1;
    return next++;
}
}  // namespace

SceneObject::SceneObject(Engine& engine, Scene* scene, std::string name)
    : _engine(engine),
      _scene(scene),
      _instanceId(nextInstanceId()),
      _name(std::move(name)),
      _transform(*this) {}

// Tracked's own destructor runs only after the components and transform are gone; marking here
// makes a Ref give null while they are being destroyed.
SceneObject::~SceneObject() { markDead(); }

void SceneObject::SetLayer(int layer) { _layer = layer; }

bool SceneObject::SurvivesSceneLoad() const { return _scene == &_engine.PersistentScene(); }

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        if (!t->Object()._activeSelf) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    // Under an inactive parent the flag changes but both values are false, so the engine is not
    // told.
    if (before != after) _engine.onHierarchyActiveChanged(*this, after);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == this) return;
    if (parent && parent->_transform.IsChildOf(_transform)) return;  // would make a cycle
    if (Parent() == parent) {
        return;
    }
    const bool before = ActiveInHierarchy();
    _transform.attach(parent ? &parent->_transform : nullptr, worldPositionStays);
    // Each object stores its own scene pointer, so the whole subtree must follow. A null parent
    // leaves the scene as it is.
    if (parent && parent->_scene != _scene) setSceneRecursive(parent->_scene);
    const bool after = ActiveInHierarchy();
    if (before != after) _engine.onHierarchyActiveChanged(*this, after);
}

SceneObject* SceneObject::Parent() const {
    return _transform.Parent() ? &_transform.Parent()->Object() : nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(_transform.Children().size());
    for (Transform* t : _transform.Children()) out.push_back(&t->Object());
    return out;
}

void SceneObject::attachComponent(std::unique_ptr<Component> c) {
    c->_object = this;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    // Comes last, so the engine gets a component whose owner is set and which is already in the
    // list.
    _engine.registerComponent(raw);
}

void SceneObject::setSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* t : _transform.Children()) t->Object().setSceneRecursive(scene);
}

SceneObject* SceneObject::FindChild(const std::string& pathOrName) const {
    const auto slash = pathOrName.find('/');
    if (slash != std::string::npos) {
        // "arm/hand" finds the first arm at any depth, then looks for hand below it; no other arm
        // is tried if that fails.
        SceneObject* first = FindChild(pathOrName.substr(0, slash));
        return first ? first->FindChild(pathOrName.substr(slash + 1)) : nullptr;
    }
    for (Transform* t : _transform.Children()) {
        if (t->Object()._name == pathOrName) return &t->Object();
    }
    // All direct children were checked first, so a near match beats a deeper one under an earlier
    // sibling.
    for (Transform* t : _transform.Children()) {
        if (SceneObject* deep = t->Object().FindChild(pathOrName)) return deep;
    }
    return nullptr;
}

}  // namespace engine::core
