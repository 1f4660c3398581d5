/*
 * Builds copies of a template ahead of time and lends them out by tag. AddNewPool must register a
 * tag before it can be spawned from; spawn takes from the front of the tag's queue, and
 * SetBackToPool appends to its back. A lent object is in no queue, and the tag stored on it leads
 * it home.
 */
#include "game/foundation/ObjectPooler.h"

#include "engine/core/Engine.h"

namespace game::foundation {

namespace log = engine::core::log;

PoolObject* ObjectPooler::makeInstance(const engine::core::Template& tmpl, const std::string& tag) {
    engine::core::SceneObject* clone =
        GetEngine().Instantiate(tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &Object());
    auto* obj = clone ? clone->GetComponent<PoolObject>() : nullptr;
    if (!obj) {
        log::Error("pool {}: template {} carries no pooled component", tag, tmpl.name);
        if (clone) GetEngine().Destroy(clone);
        return nullptr;
    }
    obj->Init(this);
    obj->SetActive(false);
    // PoolObject::Destroy passes this tag back to SetBackToPool, so it has to equal the pool's
    // key.
    obj->SetTag(tag);
    return obj;
}

void ObjectPooler::AddNewPool(const Pool& pool) {
    if (poolDictionary.count(pool.Tag)) return;
    std::deque<engine::core::Ref<PoolObject>> queue;
    if (pool.template_) {
        // Kept even for an empty pool, which makes its first copy when one is asked for.
        poolTemplates[pool.Tag] = pool.template_;
        // Copies that could not be made are skipped, so a pool may start with fewer than `size`.
        for (int i = 0; i < pool.size; ++i) {
            if (PoolObject* obj = makeInstance(*pool.template_, pool.Tag)) queue.emplace_back(obj);
        }
    }
    poolDictionary[pool.Tag] = std::move(queue);
}

PoolObject* ObjectPooler::spawn(const std::string& objTag, const glm::vec3& position,
                                const glm::quat& rotation, engine::core::SceneObject* parent,
                                bool setActive) {
    auto it = poolDictionary.find(objTag);
    if (it == poolDictionary.end()) {
        log::Warning("No Objects");
        return nullptr;
    }
    // The reference stays good while the pool grows: addToExistingPool appends to this same map
    // entry.
    auto& queue = it->second;
    // An idle instance can only vanish if someone destroyed it by hand; skip such leftovers.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) addToExistingPool(objTag);
    if (queue.empty()) return nullptr;  // the template builds nothing usable; already logged

    PoolObject* obj = queue.front().Get();
    queue.pop_front();
    // Without a parent the object stays under the pooler's own object, where SetBackToPool put it.
    if (parent) obj->SetParent(parent, true);
    obj->SetActive(setActive);
    obj->SetPosition(position, rotation);
    // Comes last, so an override finds the object already parented and placed.
    obj->OnSpawn();
    return obj;
}

void ObjectPooler::addToExistingPool(const std::string& tag) {
    auto tmpl = poolTemplates.find(tag);
    if (tmpl == poolTemplates.end() || !tmpl->second) return;
    if (PoolObject* obj = makeInstance(*tmpl->second, tag)) poolDictionary[tag].emplace_back(obj);
}

void ObjectPooler::SetBackToPool(const std::string& tag, PoolObject* gObject) {
    if (!gObject) return;
    gObject->SetActive(false);
    // Moved under the pooler, so the object no longer hangs on the parent it was lent to.
    gObject->SetParent(&Object(), true);
    poolDictionary[tag].emplace_back(gObject);
}

std::size_t ObjectPooler::IdleCount(const std::string& tag) const {
    auto it = poolDictionary.find(tag);
    return it == poolDictionary.end() ? 0 : it->second.size();
}

}  // namespace game::foundation
