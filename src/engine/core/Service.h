#pragma once

#include <string_view>

namespace engine::core {

// The phases of one frame, in the order Engine::Tick runs them. This list is the only place the
// order is written: a service names its phase and runs there, whenever it was created.
enum class FramePhase {
    Input,            // pointer and key state fed since the last frame becomes this frame's state
    FixedSimulation,  // once per fixed step, after the components' FixedUpdate: physics
    GameCode,         // after the components' Update, routines and LateUpdate
    TweensAndParticles,
    Ui,               // pointer events against the last layout, a fresh layout, the UI's draw lists
    DrawPreparation,  // after deferred destruction and a requested scene load
    Draw,             // the renderer's turn
};

constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Draw) + 1;

std::string_view PhaseName(FramePhase phase);

// Machinery that lives as long as its owner: the engine (renderer, input, tweens) or a scene (its
// physics world). Within a phase the survivors' scene's services run first, then the active
// scene's, then the engine's, each in creation order.
class Service {
public:
    explicit Service(FramePhase phase) : _phase(phase) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    FramePhase Phase() const { return _phase; }
    // Runs once per frame in the service's phase; FixedSimulation services run once per fixed step
    // with the fixed step as `dt`.
    virtual void Step(float /*dt*/) {}
    // Runs just before every fixed step, before the components' FixedUpdate: what the step is about
    // to move is still where the last one left it.
    virtual void BeforeFixedStep() {}

private:
    FramePhase _phase;
};

}  // namespace engine::core
