/*
 * Plays the states of a controller on a rig: each Step picks a transition, advances the playheads
 * and poses the bones. SetController resolves names to indexes up front, and the rig itself is
 * bound on the next Step. When nothing is drawn, time still advances but the pose is only marked
 * stale. settlePose makes up for that before anything changes the playheads or the animator is
 * disabled. The transition scan is skipped while _transitionsSettled is set, so code that changes
 * a parameter or the state has to clear it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameDrawing.h"

namespace engine::anim {

namespace {

// A stable number in [0, 1) from a position: different spots give different phases.
float phaseOf(const glm::vec3& p) {
    const float h = std::sin(p.x * 12.9898f + p.y * 4.1414f + p.z * 78.233f) * 43758.5453f;
    // Subtracting the floor also brings negative values into range: -0.3 becomes 0.7.
    return h - std::floor(h);
}

// Gives CurrentStateName something lasting to return a reference to when no state is active.
const std::string kNoState;

}  // namespace

void Animator::SetController(ControllerPtr controller) {
    _controller = std::move(controller);
    // These lists run parallel to the controller's parameters, states and transitions, so they are
    // rebuilt together.
    _values.clear();
    _transitionFrom.clear();
    _transitionTo.clear();
    _conditionParameters.clear();
    _stateHasTimed.clear();
    _anyStateTimed = false;
    if (_controller) {
        for (const Parameter& p : _controller->Parameters()) _values.push_back(p.defaultValue);
        _stateHasTimed.assign(_controller->States().size(), false);
        for (const Transition& t : _controller->Transitions()) {
            // -1 marks a transition that may start from any state; tryTransitions tests for it.
            const int from = t.from == Transition::kAnyState ? -1 : _controller->StateIndex(t.from);
            if (t.exitTime) {
                if (from < 0)
                    _anyStateTimed = true;
                else
                    _stateHasTimed[static_cast<std::size_t>(from)] = true;
            }
            _transitionFrom.push_back(from);
            _transitionTo.push_back(_controller->StateIndex(t.to));
            std::vector<int> parameters;
            for (const Condition& c : t.conditions)
                parameters.push_back(_controller->ParameterIndex(c.parameter));
            _conditionParameters.push_back(std::move(parameters));
        }
    }
    _current = {};
    _source = {};
    _inTransition = false;
    // Until the first Step there is no pose to fade from, so startTransition jumps instead.
    _hasPosed = false;
    _poseStale = false;
    _needsBind = true;
    _transitionsSettled = false;
}

// ---------------------------------------------------------------- parameters

int Animator::parameter(const std::string& name) const {
    return _controller ? _controller->ParameterIndex(name) : -1;
}

void Animator::warnUnknown(const std::string& name) const {
    // One warning per name, since setters may be called every frame.
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
    _warned.push_back(name);
    core::log::Warning("Animator on '{}': parameter '{}' does not exist", Object().Name(), name);
}

bool Animator::HasParameter(const std::string& name) const { return parameter(name) >= 0; }

void Animator::SetBool(const std::string& name, bool value) {
    const int i = parameter(name);
    if (i < 0) {
        warnUnknown(name);
        return;
    }
    // Setting the same value again leaves the settled flag alone, so repeated calls do not cause a
    // new scan.
    if (_values[static_cast<std::size_t>(i)] == value) return;
    _values[static_cast<std::size_t>(i)] = value;
    _transitionsSettled = false;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = parameter(name);
    // An unknown name reads as false, without a warning.
    return i >= 0 && _values[static_cast<std::size_t>(i)];
}

void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }

// ---------------------------------------------------------------- state

const std::string& Animator::CurrentStateName() const {
    if (!_controller || _current.state < 0) return kNoState;
    return _controller->States()[static_cast<std::size_t>(_current.state)].name;
}

float Animator::TransitionWeight() const {
    // Outside a fade the current state counts in full.
    if (!_inTransition || _blendDuration <= 0.0f) return 1.0f;
    return std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!_controller) return;
    const int i = _controller->StateIndex(state);
    if (i < 0) return;
    const ClipPtr& clip = _controller->States()[static_cast<std::size_t>(i)].clip;
    // A skipped pose must be computed from the old playhead, so this comes before the assignment.
    settlePose();
    // A normalized time of 0.5 in a 2 s clip starts at 1 s; cycleOffset is not added here, unlike
    // in entryTime.
    _current = {i, normalizedTime * clip->Length()};
    _inTransition = false;
    _transitionsSettled = false;
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (!_controller) return;
    const int i = _controller->StateIndex(state);
    if (i < 0) return;
    // With no state playing there is nothing to fade from.
    if (_current.state < 0) {
        Play(state);
        return;
    }
    startTransition(i, duration);
}

float Animator::entryTime(int state) const {
    const ClipPtr& clip = _controller->States()[static_cast<std::size_t>(state)].clip;
    // The offset only shifts loops: 0.25 of a 2 s loop enters at 0.5 s, while a one-shot clip
    // starts at its beginning.
    return clip->Loops() ? cycleOffset * clip->Length() : 0.0f;
}

float Animator::normalizedTime(const Playhead& p) const {
    const ClipPtr& clip = _controller->States()[static_cast<std::size_t>(p.state)].clip;
    // Not wrapped: 2.5 means halfway through the third cycle.
    return p.time / clip->Length();
}

// ---------------------------------------------------------------- binding

void Animator::bindIfNeeded() {
    if (!_needsBind || !_controller) return;
    _needsBind = false;
    _rig.Bind(Object(), _controller->AnimatedBones());
    for (const std::string& missing : _rig.Missing()) {
        core::log::Warning("Animator on '{}': no bone named '{}'", Object().Name(), missing);
    }
    _trackBones.clear();
    for (const AnimatorState& s : _controller->States()) {
        std::vector<int> bones;
        // Entry k belongs to bone k of the baked clip, so sample() can use k for both the table
        // and the rig. A negative index marks a bone the rig lacks.
        for (const std::string& bone : s.clip->Baked().bones) bones.push_back(_rig.IndexOf(bone));
        _trackBones.push_back(std::move(bones));
    }
    _offsets.assign(static_cast<std::size_t>(_rig.BoneCount()), BoneSample{});
}

// ---------------------------------------------------------------- transitions

bool Animator::conditionsHold(std::size_t transition) const {
    const Transition& t = _controller->Transitions()[transition];
    const std::vector<int>& parameters = _conditionParameters[transition];
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        const int i = parameters[k];
        // An unresolved parameter counts as false, so it fails an If condition and passes the
        // opposite one. A transition without conditions holds at once.
        const bool v = i >= 0 && _values[static_cast<std::size_t>(i)];
        if (v != (t.conditions[k].mode == ConditionMode::If)) return false;
    }
    return true;
}

bool Animator::timedCandidates() const {
    // Transitions with an exit time can become due merely because time passes, without a parameter
    // change.
    return _anyStateTimed || _stateHasTimed[static_cast<std::size_t>(_current.state)];
}

bool Animator::tryTransitions() {
    if (_transitionsSettled) return false;
    const auto& all = _controller->Transitions();
    // Two passes: the any-state list outranks the current state's own transitions.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Transition& t = all[i];
            const int from = _transitionFrom[i];
            const int to = _transitionTo[i];
            if (pass == 0) {
                if (from != -1) continue;
                // Otherwise a condition that stays true would restart its own target on every
                // step.
                if (to == _current.state && !t.canTransitionToSelf) continue;
            } else if (from != _current.state) {
                continue;
            }
            if (t.exitTime) {
                const ClipPtr& clip = _controller->States()[static_cast<std::size_t>(_current.state)].clip;
                float n = normalizedTime(_current);
                // Loops compare the position within the cycle: 2.9 counts as 0.9 and passes an
                // exit time of 0.75. One-shot clips keep counting past 1, so they still pass
                // later.
                if (clip->Loops()) n -= std::floor(n);
                if (n + 1e-6f < *t.exitTime) continue;
            }
            if (!conditionsHold(i)) continue;
            // Triggers are used up by the transition that reads them.
            for (const int p : _conditionParameters[i]) {
                if (p >= 0 &&
                    _controller->Parameters()[static_cast<std::size_t>(p)].type == ParameterType::Trigger) {
                    // Cleared only once the transition is taken; a trigger whose transition is not
                    // yet due stays set.
                    _values[static_cast<std::size_t>(p)] = false;
                }
            }
            startTransition(to, t.duration);
            // At most one transition starts per call; a follow-up from the new state waits for the
            // next Step.
            return true;
        }
    }
    // Nothing more can start until a parameter or the state changes, unless an exit time is still
    // pending.
    _transitionsSettled = !timedCandidates();
    return false;
}

void Animator::startTransition(int target, float duration) {
    // Must run first: the freeze below copies _pose, which is out of date if the last steps were
    // not drawn.
    settlePose();
    _transitionsSettled = false;
    if (duration <= 0.0f || !_hasPosed) {
        _current = {target, entryTime(target)};
        _inTransition = false;
        return;
    }
    if (_inTransition) {
        // Interrupted: fade on from what is on screen now.
        _frozen = _pose;
        _sourceFrozen = true;
    } else {
        // The outgoing state keeps its own playhead, which Step moves on during the fade.
        _source = _current;
        _sourceFrozen = false;
    }
    _current = {target, entryTime(target)};
    _inTransition = true;
    _blendElapsed = 0.0f;
    _blendDuration = duration;
}

// ---------------------------------------------------------------- stepping

void Animator::sample(const Playhead& p, Pose& out) const {
    const AnimatorState& s = _controller->States()[static_cast<std::size_t>(p.state)];
    const float t = s.clip->LocalTime(p.time);
    // Bones this clip does not touch fall back to a zero offset, rather than keeping what the
    // previously sampled state left in the shared buffer.
    std::fill(_offsets.begin(), _offsets.end(), BoneSample{});
    const BakedClip& baked = s.clip->Baked();
    const auto& bones = _trackBones[static_cast<std::size_t>(p.state)];
    for (std::size_t k = 0; k < bones.size(); ++k) {
        if (bones[k] >= 0)
            _offsets[static_cast<std::size_t>(bones[k])] = baked.Sample(static_cast<int>(k), t);
    }
    out.resize(_offsets.size());
    for (std::size_t i = 0; i < _offsets.size(); ++i)
        out[i] = _rig.FromSample(static_cast<int>(i), _offsets[i]);
}

void Animator::Step(float dt) {
    if (!_controller || _controller->States().empty()) return;
    bindIfNeeded();
    if (_current.state < 0) {
        // Read once, when the first state is entered, and before entryTime uses it; moving the
        // object later does not change the phase.
        if (cycleOffsetFromPosition) cycleOffset = phaseOf(GetTransform().Position());
        _current = {_controller->DefaultState(), entryTime(_controller->DefaultState())};
        _transitionsSettled = false;
    }
    if (_reenabled) {
        _reenabled = false;
        // The first enabling also sets the flag, but with no pose shown yet there is nothing to
        // fade from.
        if (_hasPosed && reenableBlend > 0.0f) {
            // Someone else moved the bones while we were off: fade from where they are.
            _rig.CaptureInto(_frozen);
            _pose = _frozen;  // what is on screen, should a transition interrupt this fade at once
            _sourceFrozen = true;
            _inTransition = true;
            _blendElapsed = 0.0f;
            _blendDuration = reenableBlend;
        }
    }

    // Runs before time advances, so exit times are checked against the playhead of the previous
    // step, and a state entered here already moves by this dt.
    tryTransitions();

    // The animator's speed scales fades as well: at speed 2, a 0.4 s fade takes 0.2 s. A state's
    // own speed affects only its playhead.
    const float step = dt * speed;
    _current.time += step * _controller->States()[static_cast<std::size_t>(_current.state)].speed;
    if (_inTransition) {
        _blendElapsed += step;
        if (!_sourceFrozen) {
            _source.time += step * _controller->States()[static_cast<std::size_t>(_source.state)].speed;
        }
        // Ending the fade here keeps the blend weight below 1 in computePose; the tolerance
        // absorbs rounding in the summed steps.
        if (_blendElapsed >= _blendDuration - 1e-6f) _inTransition = false;
    }

    // Set even when the pose is skipped, because settlePose can produce it on demand.
    _hasPosed = true;
    if (!drawn()) {
        _poseStale = true;
        return;
    }
    computePose();
    _rig.Apply(_pose);
    _poseStale = false;
}

void Animator::computePose() {
    sample(_current, _pose);
    if (_inTransition) {
        const Pose* from = &_frozen;
        if (!_sourceFrozen) {
            // Needs its own buffer: _pose already holds the current state's sample.
            sample(_source, _scratch);
            from = &_scratch;
        }
        // Element-wise, so blending into the destination pose in place is safe.
        BlendPose(*from, _pose, _blendElapsed / _blendDuration, _pose);
    }
}

void Animator::settlePose() {
    if (!_poseStale) return;
    // Cleared before the work; the playheads still stand where the last Step left them, so this
    // gives exactly the pose it skipped.
    _poseStale = false;
    computePose();
    _rig.Apply(_pose);
}

bool Animator::drawn() {
    // The lookup happens once, and a missing service is remembered too; without one, every step
    // counts as drawn.
    if (!_drawingLooked) {
        _drawingLooked = true;
        _drawing = GetEngine().FindService<render::FrameDrawing>();
    }
    return !_drawing || _drawing->drawn;
}

void Animator::OnEnable() { _reenabled = true; }

void Animator::OnDisable() {
    // Bones on their way out need no pose.
    if (Object().IsDestroyed()) {
        _poseStale = false;
        return;
    }
    // Whatever reads or moves the bones while this is off starts from the right pose, and
    // re-enabling captures the bones as they then stand.
    settlePose();
}

void Animator::Update() { Step(Time().deltaTime); }

}  // namespace engine::anim
