#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game::foundation {

class ObjectPooler;

// Base of every pooled component. "Destroy" hands the object back to its pool; nothing is freed.
class PoolObject : public engine::core::Component {
public:
    void Init(ObjectPooler* objectPooler);
    ObjectPooler* Pooler() const { return _objectPooler.Get(); }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    void SetActive(bool active);
    void SetParent(engine::core::SceneObject* parent, bool worldPositionStays);
    void SetPosition(const glm::vec3& position, const glm::quat& rotation);
    void SetLocalPosition(const glm::vec3& position);

    // After each spawn, once the object is parented, activated and placed.
    virtual void OnSpawn() {}
    // Before the object goes back to its pool.
    virtual void OnDestroyObject() {}

    void Destroy();

protected:
    engine::core::Ref<ObjectPooler> _objectPooler;
    std::string _tag;
};

}  // namespace game::foundation
