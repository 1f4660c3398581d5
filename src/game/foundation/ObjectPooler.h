#pragma once

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/foundation/PoolObject.h"
#include "game/foundation/SceneSingleton.h"

namespace game::foundation {

// What a caller hands to AddNewPool; the pooler does not keep it.
struct Pool {
    std::string Tag;
    engine::core::TemplatePtr template_;  // its root carries a PoolObject
    int size = 1;
};

// Tagged queues of idle, inactive copies of a template. Lives for the whole run, so its pools
// outlive the scene that registered them. Pools grow one copy at a time and never shrink.
class ObjectPooler : public SceneSingleton<ObjectPooler> {
public:
    // Registration happens only through SceneInstance.
    void Awake() override {}

    // A tag that is already registered keeps its first template and count.
    void AddNewPool(const Pool& pool);

    // Takes the instance that has waited longest, growing the pool when it is empty. Null (and the
    // warning "No Objects") for an unknown tag. Asking for the wrong type is a programming error.
    template <class T>
    T* SpawnFromPool(const std::string& objTag, const glm::vec3& position, const glm::quat& rotation,
                     engine::core::SceneObject* parent, bool setActive) {
        PoolObject* obj = spawn(objTag, position, rotation, parent, setActive);
        if (!obj) return nullptr;
        T* typed = dynamic_cast<T*>(obj);
        if (!typed) throw std::bad_cast();
        return typed;
    }

    void SetBackToPool(const std::string& tag, PoolObject* gObject);

    // Idle instances waiting under `tag` (0 for an unknown tag).
    std::size_t IdleCount(const std::string& tag) const;

private:
    PoolObject* spawn(const std::string& objTag, const glm::vec3& position, const glm::quat& rotation,
                      engine::core::SceneObject* parent, bool setActive);
    void addToExistingPool(const std::string& tag);
    PoolObject* makeInstance(const engine::core::Template& tmpl, const std::string& tag);

    std::map<std::string, std::deque<engine::core::Ref<PoolObject>>> poolDictionary;
    std::map<std::string, engine::core::TemplatePtr> poolTemplates;
};

}  // namespace game::foundation
