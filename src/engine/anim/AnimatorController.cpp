/*
 * Builds the graph of parameters, states and transitions that animators play by appending to three
 * lists, each call returning the object itself so calls chain. A transition names states and its
 * conditions name parameters, so those must be added before it. The checks are asserts, so a build
 * with NDEBUG stores names as given. Lookups scan from the front, and since entries are only
 * appended an index once found stays good.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cassert>

namespace engine::anim {

AnimatorController& AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    assert(ParameterIndex(name) < 0 && "parameter names are unique");
    _parameters.push_back({name, ParameterType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
    assert(ParameterIndex(name) < 0 && "parameter names are unique");
    _parameters.push_back({name, ParameterType::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& name, ClipPtr clip, float speed) {
    assert(StateIndex(name) < 0 && "state names are unique");
    assert(clip && "a state plays a clip");
    _states.push_back({name, std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(Transition t) {
    assert((t.from == Transition::kAnyState || StateIndex(t.from) >= 0) &&
           "transition from an unknown state");
    assert(StateIndex(t.to) >= 0 && "transition to an unknown state");
    // With NDEBUG the assert vanishes and c goes unused; the attribute keeps that from raising a
    // warning.
    for ([[maybe_unused]] const Condition& c : t.conditions) {
        assert(ParameterIndex(c.parameter) >= 0 && "condition on an unknown parameter");
    }
    _transitions.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                      std::vector<Condition> conditions, float duration,
                                                      std::optional<float> exitTime) {
    // canTransitionToSelf is not a parameter here and stays false; an any-state transition that
    // may restart its state needs the other overload.
    Transition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.duration = duration;
    t.exitTime = exitTime;
    return AddTransition(std::move(t));
}

int AnimatorController::ParameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> AnimatorController::AnimatedBones() const {
    std::vector<std::string> out;
    for (const AnimatorState& s : _states) {
        for (const std::string& b : s.clip->Bones()) {
            // Keeps first-seen order: clips over {hip, knee} and {knee, foot} give hip, knee,
            // foot.
            if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
        }
    }
    return out;
}

}  // namespace engine::anim
