/*
 * Keeps the object and component lists and drives the frame over them. Tick turns real time into a
 * capped, scaled step and hands it to the phases, where hooks, routines and services run.
 * Components enter through registerComponent, get Awake and OnEnable from activateComponent, and
 * then queue for Start. Destroy calls just fill queues; flushDestroyed empties them between hook
 * passes and leaves null slots, which compact closes. Hooks can grow the component list while it
 * is being walked, so those loops go by index and recheck the slot. _componentHooks runs parallel
 * to _components, so the two must change together.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "engine/core/Log.h"

namespace engine::core {

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }
Engine& Engine::Get() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine::Engine(EngineSettings settings) : _settings(settings), _random(settings.seed) {
    _time.fixedDeltaTime = settings.fixedDeltaTime;
    // Both scenes exist from the start, so objects can be created before any load. The -1 is no
    // position in the scene list.
    _persistentScene = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    _activeScene = std::make_unique<Scene>(*this, "Untitled", -1);
    g_current = this;
}

Engine::~Engine() {
    // Tear down every object with its hooks, then the scenes' services, then engine services.
    _pendingLoad = -1;
    // Roots alone are collected because destroyTree takes the whole subtree; a child in this list
    // would already be freed when its turn came.
    std::vector<SceneObject*> roots;
    for (auto& o : _objects) {
        if (o && !o->Parent()) roots.push_back(o.get());
    }
    for (SceneObject* r : roots) destroyTree(r);
    compact();
    _activeScene.reset();
    _persistentScene.reset();
    _services.Clear();
    // A newer engine may have taken over the pointer, and destroying this one must not unset it.
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    // A child joins its parent's scene, so children of a surviving object survive scene loads as
    // well.
    Scene* scene = parent ? parent->GetScene() : _activeScene.get();
    _objects.push_back(std::make_unique<SceneObject>(*this, scene, std::move(name)));
    SceneObject& obj = *_objects.back();
    obj._slot = _objects.size() - 1;
    if (parent) {
        obj._transform.attach(&parent->_transform, false);
    }
    return obj;
}

SceneObject* Engine::Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    // Awake is held back until this scope closes on return, so it sees the built children and the
    // final position and rotation. Inside a larger build, or while queued Awakes are being run, it
    // waits longer, and the caller gets the object before its Awake.
    BuildScope scope(*this);
    SceneObject& root = CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(root);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    return &root;
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->_destroyPending || !object->IsAlive()) return;
    // The mark keeps a second request for the same object out of the queue.
    object->_destroyPending = true;
    _destroyQueue.push_back(object);
}

void Engine::Destroy(Component* component) {
    // A component gets no pending mark, so it can be queued twice; flushDestroyed skips the entry
    // that comes second.
    if (!component || component->_destroyed) return;
    _componentDestroyQueue.push_back(component);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Survival is scene membership, as with any object: the whole tree joins the survivors' scene.
    object->GetTransform().Root().Object().setSceneRecursive(_persistentScene.get());
}

SceneObject* Engine::FindObject(const std::string& name) const {
    for (auto& o : _objects) {
        if (o && !o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::Objects() const {
    std::vector<SceneObject*> out;
    for (auto& o : _objects) {
        if (o && !o->IsDestroyed()) out.push_back(o.get());
    }
    return out;
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(std::count_if(_objects.begin(), _objects.end(),
                                                  [](const auto& o) { return o && !o->IsDestroyed(); }));
}

// ---------------------------------------------------------------- components

void Engine::registerComponent(Component* c) {
    c->_slot = _components.size();
    _components.push_back(c);
    _componentHooks.push_back(kAllHooks);
    _hookSlotsDirty = true;
    // Under an inactive object nothing happens yet, not even Awake; onHierarchyActiveChanged
    // activates the component later.
    if (c->_object->ActiveInHierarchy()) activateComponent(c);
}

void Engine::activateComponent(Component* c) {
    if (c->_destroyed) return;
    if (!c->_awoken) {
        if (_buildDepth > 0) {
            if (!c->_awakeQueued) {
                c->_awakeQueued = true;
                _pendingAwake.push_back(c);
            }
            return;
        }
        // Set before the call so that Awake cannot run twice if it leads back here. It does not
        // depend on the enabled flag: a disabled component on an active object still gets Awake,
        // but no OnEnable.
        c->_awoken = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->_destroyed || !c->_object->ActiveInHierarchy()) return;
    }
    if (c->_enabled && !c->_live) {
        c->_live = true;
        c->OnEnable();
        // Switching off and on again before the first Start queues the component twice; the
        // _started test in runPendingStarts makes the second entry harmless.
        if (!c->_started) _pendingStart.push_back(c);
    }
}

void Engine::deactivateComponent(Component* c) {
    if (c->_live) {
        c->_live = false;
        c->OnDisable();
    }
    // Routines stop even for a component that was disabled and so not live, since disabling alone
    // leaves them running.
    StopRoutinesOf(*c);
}

void Engine::onHierarchyActiveChanged(SceneObject& root, bool active) {
    // Walk the subtree; children switched off themselves keep their state.
    std::vector<SceneObject*> stack{&root};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so that siblings come off the stack in their own order, after their
        // parent.
        const auto& kids = o->_transform.Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->Object()._activeSelf) stack.push_back(&(*it)->Object());
        }
    }
    for (SceneObject* o : order) {
        // Index loop: a hook may add components to the object.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (active) {
                // Asked again for each component, because an earlier hook in this walk may have
                // switched the object off.
                if (o->ActiveInHierarchy()) activateComponent(c);
            } else {
                deactivateComponent(c);
            }
        }
    }
}

void Engine::endBuild() {
    // A build that ends inside an Awake returns here; its components are already in _pendingAwake,
    // and the loop of the outer call reaches them because it reads the size afresh on each turn.
    if (--_buildDepth > 0 || _flushingAwakes) return;
    _flushingAwakes = true;
    for (std::size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* c = _pendingAwake[i].Get();
        if (!c) continue;
        c->_awakeQueued = false;
        if (c->_destroyed || c->_awoken) continue;
        if (c->_object->ActiveInHierarchy()) activateComponent(c);
    }
    _pendingAwake.clear();
    _flushingAwakes = false;
}

void Engine::runPendingStarts() {
    // Starts may create more objects whose Starts join this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        // A component that is not live is dropped without losing its Start: _started stays false,
        // so activateComponent queues it again when it is next enabled.
        if (!c || c->_destroyed || c->_started || !c->_live) continue;
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

void Engine::forEachLive(void (*call)(Component&), unsigned char hook) {
    // Only the slots whose component may override this hook are visited: most of a scene
    // (renderers, colliders, bodies) never does, and is passed over without touching its memory.
    const int h = hook == Component::kIdleFixedUpdate ? 0 : hook == Component::kIdleUpdate ? 1 : 2;
    // The slot lists are rebuilt from the hook bits after components were added, moved or found
    // idle. Going through the slots in ascending order keeps the calls in creation order.
    if (_hookSlotsDirty) {
        for (auto& list : _hookSlots) list.clear();
        for (std::size_t i = 0; i < _componentHooks.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                if (_componentHooks[i] & (1u << k)) _hookSlots[k].push_back(static_cast<std::uint32_t>(i));
            }
        }
        _hookSlotsDirty = false;
    }
    // Components made during the pass wait for the next one, as they always have.
    const std::size_t n = _hookSlots[h].size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = _hookSlots[h][k];
        // The lists may be older than the component array, so the index and the bit are checked
        // again before the component is touched.
        if (i >= _components.size() || !(_componentHooks[i] & hook)) continue;
        Component* c = _components[i];
        if (!c || !c->_live || !c->_started || c->_destroyed) continue;
        call(*c);
        // The slot is compared first because the hook may have freed the component. A class that
        // overrides just Update starts with bits 7; its first default FixedUpdate leaves 6 and its
        // first default LateUpdate leaves 2, after which only Update is called.
        if (i < _components.size() && _components[i] == c && (c->_idleHooks & hook)) {
            _componentHooks[i] &= static_cast<unsigned char>(~hook);
            _hookSlotsDirty = true;
        }
    }
}

// ---------------------------------------------------------------- destruction

void Engine::destroyTree(SceneObject* root) {
    if (!root->IsAlive()) return;
    std::vector<SceneObject*> order;  // parents first
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* t : o->_transform.Children()) stack.push_back(&t->Object());
    }
    // OnDisable runs through the whole tree before the first OnDestroy, so the OnDestroy hooks
    // still find every object and component of the tree in memory.
    for (SceneObject* o : order) {
        o->_destroyPending = true;
        for (auto& c : o->_components) deactivateComponent(c.get());
    }
    for (SceneObject* o : order) {
        for (auto& c : o->_components) {
            if (c->_destroyed) continue;
            c->_destroyed = true;
            // OnDestroy pairs with Awake: a component that never awoke, for instance under an
            // object that was never active, gets neither.
            if (c->_awoken) c->OnDestroy();
            // Routine entries hold a plain pointer to their owner, so none may stay active once
            // the component is freed.
            StopRoutinesOf(*c);
        }
    }
    // The parent may outlive this tree and must not keep a child pointer into it.
    root->_transform.detachFromParent();
    for (SceneObject* o : order) {
        for (auto& c : o->_components) releaseSlot(c.get());
        o->markDead();
        for (auto& c : o->_components) c->markDead();
    }
    // Free children before parents so no transform points at freed memory.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        if (o->_slot < _objects.size() && _objects[o->_slot].get() == o) {
            // The slot is emptied, not erased, so the indices held by other objects stay valid
            // until compact.
            _objects[o->_slot].reset();
        } else {
            for (auto& slot : _objects) {
                if (slot.get() == o) {
                    slot.reset();
                    break;
                }
            }
        }
    }
    _needsCompaction = true;
}

void Engine::destroyComponentNow(Component* c) {
    if (c->_destroyed) return;
    deactivateComponent(c);
    c->_destroyed = true;
    if (c->_awoken) c->OnDestroy();
    StopRoutinesOf(*c);
    // The engine's pointer and the refs are cleared while the component still exists; the erase
    // below frees it, so c must not be used after that.
    releaseSlot(c);
    c->markDead();
    auto& list = c->_object->_components;
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    _needsCompaction = true;
}

void Engine::flushDestroyed() {
    // Destroy hooks may queue more destruction; keep going until the queues are empty.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // The batch is moved out first, since hooks may push onto the queue while it is processed.
        // Components go before objects, and the refs of those that die along the way come back
        // null.
        auto comps = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& c : comps) {
            if (Component* live = c.Get(); live && !live->_destroyed) destroyComponentNow(live);
        }
        auto objs = std::move(_destroyQueue);
        _destroyQueue.clear();
        // A parent destroyed earlier in this batch took its children with it; their refs are dead.
        for (auto& o : objs) {
            if (SceneObject* live = o.Get()) destroyTree(live);
        }
    }
    compact();
}

// Each object and component knows its slot, so a destruction finds it at once instead of
// searching every slot (a match destroys effects and power-ups all the time).
void Engine::releaseSlot(Component* c) {
    std::size_t i = c->_slot;
    // The stored slot is trusted only if it really holds this component; otherwise a search finds
    // it, and a component that is not listed is left alone.
    if (i >= _components.size() || _components[i] != c) {
        const auto it = std::find(_components.begin(), _components.end(), c);
        if (it == _components.end()) return;
        i = static_cast<std::size_t>(it - _components.begin());
    }
    // With no hook bits left, forEachLive passes over the hole until it is closed.
    _componentHooks[i] = 0;
    _components[i] = nullptr;
}

void Engine::compact() {
    // Routines end every few frames; only a destruction leaves holes in the object and component
    // lists, and walking those (every slot's memory) is most of what compacting costs.
    if (_routinesNeedCompaction) {
        _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                       [](const RoutineEntry& r) { return r.stopped; }),
                        _routines.end());
        _routinesNeedCompaction = false;
    }
    if (!_needsCompaction) return;
    // Slots before the first hole stay where they are.
    const auto firstObjectHole = std::find(_objects.begin(), _objects.end(), nullptr);
    _objects.erase(std::remove(firstObjectHole, _objects.end(), nullptr), _objects.end());
    for (std::size_t i = static_cast<std::size_t>(firstObjectHole - _objects.begin()); i < _objects.size();
         ++i)
        _objects[i]->_slot = i;
    // Components slide down over the holes in order, with their hook bits. For A, null, B, null,
    // kept starts at 1, B moves from slot 2 to slot 1, and both arrays shrink to 2.
    std::size_t kept = static_cast<std::size_t>(std::find(_components.begin(), _components.end(), nullptr) -
                                                _components.begin());
    for (std::size_t i = kept; i < _components.size(); ++i) {
        if (!_components[i]) continue;
        _components[kept] = _components[i];
        _components[kept]->_slot = kept;
        _componentHooks[kept] = _componentHooks[i];
        ++kept;
    }
    // Positions have changed, so the slot lists would now point at the wrong components.
    if (kept != _components.size()) _hookSlotsDirty = true;
    _components.resize(kept);
    _componentHooks.resize(kept);
    _needsCompaction = false;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int buildIndex) { _pendingLoad = buildIndex; }

int Engine::FindScene(std::string_view name) const {
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char can hold.
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    for (std::size_t i = 0; i < _sceneList.size(); ++i) {
        const std::string& n = _sceneList[i].name;
        // The sizes are compared first because std::equal reads as many characters from the second
        // name as the first one has. With duplicate names the first match wins.
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [&](char a, char b) {
                return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

std::string Engine::SceneNames() const {
    std::string out;
    for (const SceneLayout& s : _sceneList) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

void Engine::LoadSceneNow(int buildIndex) {
    // Cleared before the work starts, so a LoadScene call made by a hook during this load stays
    // pending for a later DrawPreparation phase.
    _pendingLoad = -1;
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        log::Error("Scene {} is not in the scene list ({} scenes)", buildIndex, SceneCount());
        return;
    }
    flushDestroyed();
    std::vector<SceneObject*> roots;
    for (auto& o : _objects) {
        // Objects moved to the persistent scene fail this test, which is how they survive.
        if (o && !o->Parent() && o->GetScene() == _activeScene.get()) roots.push_back(o.get());
    }
    for (SceneObject* r : roots) destroyTree(r);
    flushDestroyed();
    // The old scene goes only after its objects, whose hooks may still ask for it.
    _activeScene.reset();

    const SceneLayout& layout = _sceneList[static_cast<std::size_t>(buildIndex)];
    _activeScene = std::make_unique<Scene>(*this, layout.name, buildIndex);
    // Awakes wait until the whole layout is built, so they can find objects that were created
    // later in it.
    BuildScope scope(*this);
    if (layout.build) layout.build(*_activeScene);
}

// ---------------------------------------------------------------- frame

void Engine::runServices(FramePhase phase, float dt) {
    auto step = [&](core::Service& s) {
        if (s.Phase() == phase) s.Step(dt);
    };
    // Within a phase the order is fixed: persistent scene, active scene, then engine services.
    _persistentScene->ForEachService(step);
    _activeScene->ForEachService(step);
    _services.ForEach(step);
}

void Engine::runPhase(FramePhase phase, float dt) {
    switch (phase) {
        case FramePhase::FixedSimulation: {
            runPendingStarts();
            _fixedAccumulator += dt;
            const double fixed = _time.fixedDeltaTime;
            // The tolerance stops rounding from delaying a step that is due. With an empty
            // accumulator, dt 0.05 and a step of 0.02, two steps run and 0.01 is left, giving a
            // fixedStepFraction of 0.5.
            while (_fixedAccumulator + 1e-9 >= fixed) {
                _fixedAccumulator -= fixed;
                _time.fixedTime += fixed;
                const auto before = [](core::Service& s) { s.BeforeFixedStep(); };
                _persistentScene->ForEachService(before);
                _activeScene->ForEachService(before);
                _services.ForEach(before);
                _time.inFixedStep = true;
                // Hooks that read deltaTime in a fixed step get the fixed length; the frame's own
                // value is put back after the loop.
                _time.deltaTime = _time.fixedDeltaTime;
                forEachLive([](Component& c) { c.FixedUpdate(); }, Component::kIdleFixedUpdate);
                runServices(phase, _time.fixedDeltaTime);
                _time.inFixedStep = false;
                flushDestroyed();
                runPendingStarts();
            }
            _time.deltaTime = dt;
            // The game clock moves after the fixed steps, so FixedUpdate still sees the previous
            // frame's time, while Update and routines see the new one.
            _time.time += dt;
            _time.fixedStepFraction =
                fixed > 0.0 ? static_cast<float>(std::clamp(_fixedAccumulator / fixed, 0.0, 1.0)) : 0.0f;
            // Returns early because this phase's services have already run, once per fixed step;
            // falling through would step them again.
            return;
        }
        case FramePhase::GameCode:
            runPendingStarts();
            forEachLive([](Component& c) { c.Update(); }, Component::kIdleUpdate);
            runRoutines();
            forEachLive([](Component& c) { c.LateUpdate(); }, Component::kIdleLateUpdate);
            break;
        case FramePhase::DrawPreparation:
            flushDestroyed();
            // The load follows the flush and precedes the services, so the draw preparation
            // services already work on the new scene. The latest LoadScene request in a frame
            // wins.
            if (_pendingLoad >= 0) LoadSceneNow(_pendingLoad);
            break;
        default:
            break;
    }
    runServices(phase, dt);
}

void Engine::Tick(float realDeltaSeconds) {
    if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
    _time.unscaledDeltaTime = realDeltaSeconds;
    _time.realtimeSinceStartup += realDeltaSeconds;
    // The cap applies before the time scale, and the unscaled clocks are not capped. With a
    // maximum of 0.1 and a scale of 2, a stall of 0.5 seconds gives a step of 0.2.
    const float dt = std::min(realDeltaSeconds, _time.maximumDeltaTime) * std::max(0.0f, _time.timeScale);
    ++_time.frameCount;

    for (int p = 0; p < kFramePhaseCount; ++p) runPhase(static_cast<FramePhase>(p), dt);
}

void Engine::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        // The enabled flag is not asked, so disabled components that have awoken hear of the pause
        // too.
        if (c && c->_awoken && !c->_destroyed && c->_object->ActiveInHierarchy())
            c->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_awoken && !c->_destroyed && c->_object->ActiveInHierarchy()) c->OnApplicationQuit();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, float firstWait, RoutineStep step, TimeKind clock) {
    // A routine can only run on a component whose object is active, as a timed routine would.
    if (owner._destroyed || !owner._object->ActiveInHierarchy()) return {};
    const double now = clock == TimeKind::Game ? _time.time : _time.realtimeSinceStartup;
    RoutineEntry e{_nextRoutineId++, &owner, now + std::max(0.0f, firstWait), clock, std::move(step)};
    _routines.push_back(std::move(e));
    return RoutineHandle{_routines.back().id};
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle.IsSet()) return;
    for (auto& r : _routines) {
        if (r.id == handle.id) {
            // Only marked here, because runRoutines may be going through the vector by index;
            // compact removes the entry later.
            r.stopped = true;
            _routinesNeedCompaction = true;
        }
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& r : _routines) {
        if (r.owner == &owner && !r.stopped) {
            r.stopped = true;
            _routinesNeedCompaction = true;
        }
    }
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle.IsSet()) return false;
    for (auto& r : _routines) {
        if (r.id == handle.id) return !r.stopped;
    }
    return false;
}

void Engine::runRoutines() {
    // The count is fixed up front, so a routine started by a step waits for the next frame even
    // with no first wait.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_routines[i].stopped) continue;
        const double now = _routines[i].clock == TimeKind::Game ? _time.time : _time.realtimeSinceStartup;
        if (_routines[i].due > now + 1e-9) continue;
        // The step may start routines, which can move the vector: work on a moved-out copy.
        RoutineStep step = std::move(_routines[i].step);
        const float wait = step();
        // Looked up again after the step, which may have made the vector reallocate. If the step
        // stopped its own routine, the moved-out function is simply dropped.
        RoutineEntry& r = _routines[i];
        if (r.stopped) continue;
        // A negative wait is how a step ends its routine; zero means run again next frame.
        if (wait < 0.0f) {
            r.stopped = true;
            _routinesNeedCompaction = true;
            continue;
        }
        r.step = std::move(step);
        // Scheduled from the due time, not from now, so a repeating routine does not drift.
        r.due += wait;
        // A routine due at 10.0 with a wait of 0.5 that runs at 10.02 is next due at 10.5. After a
        // long stall, missed runs are dropped, not made up. The added 1e-7 is larger than the
        // tolerance above, so the routine does not repeat while its clock stands still.
        if (r.due <= now) r.due = now + 1e-7;  // at most one step per frame
    }
    compact();
}

}  // namespace engine::core
