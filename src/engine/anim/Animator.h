#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"

namespace engine::render {
class FrameDrawing;
}

namespace engine::anim {

// Poses the bones under its object from the states of a controller, cross-fading as its parameters
// change. Runs in Update on the frame time; a disabled animator leaves the bones where they are
// (a ragdoll, say, owns them then).
//
// Transitions are checked once per frame, any-state transitions first, then the current state's,
// each list in the order the controller holds them; the first that holds fires. A transition may
// interrupt a cross-fade: the pose shown at that moment becomes the fade's starting point.
// Parameters and the current state are kept while disabled; on re-enable the bones blend from
// wherever they were left into the animation over `reenableBlend` seconds.
//
// While no renderer draws (a headless run) the states still advance every frame, but the bones are
// posed only when the pose is needed: before something else takes them (the animator is switched
// off), before the state is changed from outside, and before a cross-fade starts from the pose on
// screen. What the bones end up with is the same; nothing in between reads them.
class Animator : public core::Component {
public:
    float speed = 1.0f;
    float reenableBlend = 0.25f;
    // Normalised start phase of looping states, so a crowd of figures does not move in lockstep.
    float cycleOffset = 0.0f;
    // Derive cycleOffset from the world position at the first frame (deterministic, no random draw).
    bool cycleOffsetFromPosition = false;

    void SetController(ControllerPtr controller);

    bool HasParameter(const std::string& name) const;
    // Unknown names do nothing (a warning is logged once per name).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return GetBool(name); }

    // The state shown (the destination while cross-fading); empty before the first frame.
    const std::string& CurrentStateName() const;
    float CurrentStateTime() const { return _current.time; }
    bool IsInTransition() const { return _inTransition; }
    // 0 at the start of a cross-fade, 1 when it is done (and whenever none runs).
    float TransitionWeight() const;

    // Jump to a state without a fade, or fade into it, regardless of the transitions.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void CrossFade(const std::string& state, float duration);

    const Rig& GetRig() const { return _rig; }

    // One animation step of `dt` seconds; Update calls it with the frame time.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Whether the bones hold the pose of the last step (false while it waits to be needed).
    bool IsPosed() const { return !_poseStale; }

private:
    struct Playhead {
        int state = -1;
        float time = 0.0f;
    };

    void bindIfNeeded();
    int parameter(const std::string& name) const;
    void warnUnknown(const std::string& name) const;
    bool tryTransitions();
    // Whether a candidate of the current state (any-state or its own) waits on an exit time.
    bool timedCandidates() const;
    bool conditionsHold(std::size_t transition) const;
    void startTransition(int target, float duration);
    float entryTime(int state) const;
    float normalizedTime(const Playhead& p) const;
    void sample(const Playhead& p, Pose& out) const;
    void computePose();
    // Poses the bones now if the last step left them waiting.
    void settlePose();
    bool drawn();

    ControllerPtr _controller;
    Rig _rig;
    bool _needsBind = true;
    std::vector<bool> _values;
    std::vector<int> _transitionFrom;  // per transition: source state index, -1 for any-state
    std::vector<int> _transitionTo;    // per transition: destination state index
    std::vector<std::vector<int>> _conditionParameters;  // per transition, per condition: parameter index
    std::vector<bool> _stateHasTimed;                    // per state: a transition from it has an exit time
    bool _anyStateTimed = false;                         // an any-state transition has an exit time
    // The last check fired nothing and nothing it reads has changed since: the parameters, the
    // state, and (no candidate has an exit time) never the time.
    bool _transitionsSettled = false;
    std::vector<std::vector<int>> _trackBones;  // per state, per bone of its baked clip: rig bone index

    Playhead _current;
    Playhead _source;
    bool _inTransition = false;
    bool _sourceFrozen = false;  // the fade starts from a still pose instead of a playing state
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    bool _hasPosed = false;
    bool _reenabled = false;
    bool _poseStale = false;
    const render::FrameDrawing* _drawing = nullptr;
    bool _drawingLooked = false;

    Pose _frozen;
    Pose _pose;
    mutable Pose _scratch;
    mutable std::vector<BoneSample> _offsets;
    mutable std::vector<std::string> _warned;
};

}  // namespace engine::anim
