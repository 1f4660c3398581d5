#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

enum class ParameterType { Bool, Trigger };

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
};

enum class ConditionMode {
    If,     // the bool is true, or the trigger is set
    IfNot,  // the bool is false (meaningless for a trigger)
};

struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;
    float speed = 1.0f;
};

// A change of state. From the any-state it is checked in every state; a transition fires when all
// its conditions hold (and, with an exit time, once the source state has played that fraction of
// its clip). Triggers it tests are used up when it fires.
struct Transition {
    static constexpr const char* kAnyState = "";

    std::string from = kAnyState;
    std::string to;
    std::vector<Condition> conditions;
    float duration = 0.25f;            // seconds of cross-fade; 0 switches at once
    std::optional<float> exitTime;     // normalised time of the source state
    bool canTransitionToSelf = false;  // any-state only: may restart the state it is already in
};

// The shared description of an animated figure: parameters, states (one clip each) and transitions.
// Built in code once and given to every animator that plays it; animators keep their own values.
class AnimatorController {
public:
    AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& name);
    // The first state added is the default.
    AnimatorController& AddState(const std::string& name, ClipPtr clip, float speed = 1.0f);
    AnimatorController& AddTransition(Transition t);
    AnimatorController& AddTransition(const std::string& from, const std::string& to,
                                      std::vector<Condition> conditions, float duration,
                                      std::optional<float> exitTime = std::nullopt);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }

    int ParameterIndex(const std::string& name) const;  // -1 when unknown
    int StateIndex(const std::string& name) const;      // -1 when unknown

    // Every bone that any state's clip animates, each once.
    std::vector<std::string> AnimatedBones() const;

private:
    std::vector<Parameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<Transition> _transitions;
    int _defaultState = 0;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine::anim
