/*
 * Filters a scene object's contacts by layer and passes accepted starts and ends to callbacks,
 * while a list records the contacts between the two. One of the Init forms must run first: until
 * then the mask is zero and processing is off, so contacts are dropped. A second, simpler
 * component filters trigger contacts by tag and keeps no list.
 */
#include "game/match/footballer/ObjectCollision.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace game::match {

using engine::core::SceneObject;

void ObjectCollision::Init(const std::vector<std::string>& collisionLayers,
                           std::function<void(bool)> onCollisionEnter) {
    objectsInCollision.clear();
    _onCollisionEnter = std::move(onCollisionEnter);
    set(collisionLayers);
}

void ObjectCollision::Init(const std::vector<std::string>& collisionLayers,
                           std::function<void(SceneObject*)> onCollisionEnterObject) {
    objectsInCollision.clear();
    // Replaces only this form's callback; one set earlier through the bool form stays and is
    // called as well.
    _onCollisionEnterObject = std::move(onCollisionEnterObject);
    set(collisionLayers);
}

void ObjectCollision::set(const std::vector<std::string>& collisionLayers) {
    _colllider = Object().GetComponent<engine::physics::Collider>();
    // Starts from zero, so a repeated Init replaces the layers instead of adding to them. Layers 3
    // and 5 give 8 + 32 = 40.
    _layerMask = 0;
    for (const std::string& name : collisionLayers) {
        const int layer = engine::physics::Layers::NameToLayer(name);
        // An unknown name comes back as -1, which lands on bit 31.
        _layerMask |= 1u << (static_cast<unsigned>(layer) % 32u);
    }
    _isOn = true;
}

void ObjectCollision::TurnOn(bool active) {
    _isOn = active;
    if (_colllider) _colllider->SetEnabled(active);
}

bool ObjectCollision::IsInCollisionWith(int layer) const {
    // Compares the layer number recorded when the contact began, so a later layer change on the
    // other object does not count here.
    return std::any_of(objectsInCollision.begin(), objectsInCollision.end(),
                       [layer](const CollidedObject& o) { return o.LayerMask == layer; });
}

bool ObjectCollision::accepts(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are refused first.
    if (layer < 0 || layer >= 32) return false;
    return (_layerMask >> layer) & 1u;
}

void ObjectCollision::onContactStart(SceneObject* other) {
    if (!_isOn || !other || !accepts(other->Layer())) return;
    // The callbacks run first: while they run the new contact is not listed yet.
    if (_onCollisionEnter) _onCollisionEnter(true);
    if (_onCollisionEnterObject) _onCollisionEnterObject(other);
    objectsInCollision.push_back(CollidedObject{other->Layer(), other, other->InstanceId()});
}

void ObjectCollision::onContactEnd(SceneObject* other) {
    if (!_isOn || !other || !accepts(other->Layer())) return;
    if (_onCollisionEnter) _onCollisionEnter(false);
    const auto id = other->InstanceId();
    // Matches by instance id and removes every entry that carries it, not just one.
    std::erase_if(objectsInCollision, [id](const CollidedObject& o) { return o.Index == id; });
}

void ObjectCollider::OnTriggerEnter(const engine::core::Collision& c) {
    if (!c.other || !_onTriggerContact) return;
    if (std::find(_detectTags.begin(), _detectTags.end(), c.other->Tag()) != _detectTags.end())
        _onTriggerContact(c.other);
}

}  // namespace game::match
