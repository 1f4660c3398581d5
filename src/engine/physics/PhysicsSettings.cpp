#include "engine/physics/PhysicsSettings.h"

#include <algorithm>

#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

PhysicsSettings::PhysicsSettings(core::Engine& engine)
    : Service(core::FramePhase::FixedSimulation), _engine(engine), _matrix(Layers::Registered().matrix) {}

void PhysicsSettings::Step(float /*dt*/) {
    // A scene without physics of its own never asks for a world; survivors still need one.
    if (!_waiting.empty()) PhysicsWorld::For(_engine);
}

void PhysicsSettings::stopWaiting(core::Component& c) {
    _waiting.erase(std::remove_if(_waiting.begin(), _waiting.end(),
                                  [&c](const core::Ref<core::Component>& r) { return !r || r.Get() == &c; }),
                   _waiting.end());
}

std::vector<core::Ref<core::Component>> PhysicsSettings::takeWaiting() {
    std::vector<core::Ref<core::Component>> out = std::move(_waiting);
    _waiting.clear();
    return out;
}

}  // namespace engine::physics
