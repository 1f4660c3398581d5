/*
 * Forwards activation, parenting and placement to the scene object, and sends it back to its pool
 * on Destroy. Init and SetTag must come first, as they supply the pooler and the tag used for the
 * return.
 */
#include "game/foundation/PoolObject.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/ObjectPooler.h"

namespace game::foundation {

void PoolObject::Init(ObjectPooler* objectPooler) { _objectPooler = objectPooler; }

void PoolObject::SetActive(bool active) { Object().SetActive(active); }

void PoolObject::SetParent(engine::core::SceneObject* parent, bool worldPositionStays) {
    Object().SetParent(parent, worldPositionStays);
}

void PoolObject::SetPosition(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

void PoolObject::SetLocalPosition(const glm::vec3& position) { GetTransform().SetLocalPosition(position); }

void PoolObject::Destroy() {
    // Runs before SetBackToPool switches the object off and reparents it.
    OnDestroyObject();
    if (ObjectPooler* pooler = _objectPooler.Get()) pooler->SetBackToPool(_tag, this);
}

}  // namespace game::foundation
