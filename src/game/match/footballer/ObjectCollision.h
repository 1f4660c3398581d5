#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::physics {
class Collider;
}

namespace game::match {

// Sits next to a collider and turns raw contacts into filtered events: only objects on the chosen
// layers count, trigger and solid contacts alike; it also keeps the contacts that are going on.
//
// The two Init forms differ only in their callback; pass a std::function of the right type, since a
// lambda taking bool would also accept a pointer.
class ObjectCollision : public engine::core::Component {
public:
    struct CollidedObject {
        std::int32_t LayerMask = 0;  // the other object's layer number at the start (not a bit set)
        engine::core::Ref<engine::core::SceneObject> Object;
        std::int64_t Index = 0;  // the other object's instance id; matches the end of the contact
    };

    void Init(const std::vector<std::string>& collisionLayers, std::function<void(bool)> onCollisionEnter);
    void Init(const std::vector<std::string>& collisionLayers,
              std::function<void(engine::core::SceneObject*)> onCollisionEnterObject);

    // Switches processing and the collider together; the contact list is kept.
    void TurnOn(bool active);
    bool IsInCollisionWith(int layer) const;
    bool IsOn() const { return _isOn; }
    std::uint32_t LayerMaskBits() const { return _layerMask; }

    std::vector<CollidedObject> objectsInCollision;

    void OnCollisionEnter(const engine::core::Collision& c) override { onContactStart(c.other); }
    void OnCollisionExit(const engine::core::Collision& c) override { onContactEnd(c.other); }
    void OnTriggerEnter(const engine::core::Collision& c) override { onContactStart(c.other); }
    void OnTriggerExit(const engine::core::Collision& c) override { onContactEnd(c.other); }

private:
    void set(const std::vector<std::string>& collisionLayers);
    bool accepts(int layer) const;
    void onContactStart(engine::core::SceneObject* other);
    void onContactEnd(engine::core::SceneObject* other);

    engine::physics::Collider* _colllider = nullptr;
    bool _isOn = false;
    std::function<void(bool)> _onCollisionEnter;
    std::function<void(engine::core::SceneObject*)> _onCollisionEnterObject;
    std::uint32_t _layerMask = 0;
};

// Reports trigger contacts with objects whose tag is one of `_detectTags`.
class ObjectCollider : public engine::core::Component {
public:
    std::vector<std::string> _detectTags;  // scene content

    void Init(std::function<void(engine::core::SceneObject*)> onTriggerContact) {
        _onTriggerContact = std::move(onTriggerContact);
    }
    void OnTriggerEnter(const engine::core::Collision& c) override;

private:
    std::function<void(engine::core::SceneObject*)> _onTriggerContact;
};

}  // namespace game::match
