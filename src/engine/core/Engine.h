#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine::core {

struct EngineSettings {
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

// Owns scene objects, scenes, clocks and routines, and runs the frame.
//
// One frame (Tick) runs the phases of FramePhase in order, each with its services (Service.h):
// Input; pending Starts and the fixed steps the elapsed game time allows (FixedUpdate, then the
// FixedSimulation services such as physics); Update, due routines, LateUpdate and GameCode;
// TweensAndParticles; Ui; deferred destruction and a requested scene load, then DrawPreparation;
// Draw. Destruction is always deferred to a safe point, so hooks may destroy anything while the
// engine iterates.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game's static helpers talk to; the newest live engine.
    static Engine* Current();
    static Engine& Get();

    TimeState& Time() { return _time; }
    const TimeState& Time() const { return _time; }
    Random& GetRandom() { return _random; }

    // ---- objects
    SceneObject& CreateObject(std::string name = "New Object", SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& tmpl, const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                             SceneObject* parent = nullptr);
    void Destroy(SceneObject* object);  // deferred; the object stays usable until the safe point
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);  // marks the object's root to survive scene loads

    // All components of type T on loaded objects, in creation order. Objects waiting for
    // destruction are left out.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachOfType<T>(includeInactive, [&out](T* t) {
            out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* first = nullptr;
        forEachOfType<T>(includeInactive, [&first](T* t) {
            first = t;
            return false;
        });
        return first;
    }
    SceneObject* FindObject(const std::string& name) const;  // active objects only
    std::vector<SceneObject*> Objects() const;               // every loaded object, creation order
    std::size_t ObjectCount() const;

    // ---- scenes
    void SetSceneList(std::vector<SceneLayout> scenes) { _sceneList = std::move(scenes); }
    int SceneCount() const { return static_cast<int>(_sceneList.size()); }
    // Position in the scene list of the scene named `name`, in any letter case; -1 when none is.
    int FindScene(std::string_view name) const;
    // The names of the scene list, in order, for messages.
    std::string SceneNames() const;
    // Plain single-scene load, carried out at the end of the current frame.
    void LoadScene(int buildIndex);
    // Loads at once; used at start-up and by tests.
    void LoadSceneNow(int buildIndex);
    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return *_persistentScene; }
    bool HasPendingSceneLoad() const { return _pendingLoad >= 0; }

    // ---- building: Awake waits until the outermost build ends so builders can wire fields first
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : _e(e) { ++_e._buildDepth; }
        ~BuildScope() { _e.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& _e;
    };

    // ---- frame
    void Tick(float realDeltaSeconds);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // ---- engine services: made on first request, run in their phase, torn down newest first
    template <class T>
    T& Service() {
        return _services.template Get<T>(*this);
    }
    template <class T>
    T* FindService() const {
        return _services.template Find<T>();
    }

    // ---- routines (used through Component)
    RoutineHandle StartRoutine(Component& owner, float firstWait, RoutineStep step, TimeKind clock);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;

private:
    friend class SceneObject;
    friend class Component;

    // Calls `found` on each T in FindObjectsOfType's order until it returns false. Whether an
    // object is active is asked only of objects that hold a T: most hold none.
    template <class T, class Found>
    void forEachOfType(bool includeInactive, Found&& found) const {
        for (auto& o : _objects) {
            if (!o || o->IsDestroyed()) continue;
            bool activeKnown = includeInactive;
            for (auto& c : o->Components()) {
                if (c->_destroyed || !IsA<T>(*c)) continue;
                if (!activeKnown) {
                    if (!o->ActiveInHierarchy()) break;
                    activeKnown = true;
                }
                if (auto* t = dynamic_cast<T*>(c.get()); t && !found(t)) return;
            }
        }
    }

    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        double due;
        TimeKind clock;
        RoutineStep step;
        bool stopped = false;
    };

    void registerComponent(Component* c);
    void activateComponent(Component* c);
    void deactivateComponent(Component* c);
    void onHierarchyActiveChanged(SceneObject& root, bool active);
    void endBuild();
    void runPendingStarts();
    void runRoutines();
    void flushDestroyed();
    void destroyTree(SceneObject* root);
    void destroyComponentNow(Component* c);
    void releaseSlot(Component* c);
    void compact();
    // Calls `call` on every live, started component whose class overrides the hook.
    void forEachLive(void (*call)(Component&), unsigned char hook);
    void runPhase(FramePhase phase, float dt);
    void runServices(FramePhase phase, float dt);

    EngineSettings _settings;
    TimeState _time;
    Random _random;
    double _fixedAccumulator = 0.0;

    std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order; null slots until compaction
    std::vector<Component*> _components;                 // creation order; null slots until compaction
    std::vector<unsigned char> _componentHooks;          // per slot: hooks it may still override
    std::vector<std::uint32_t> _hookSlots[3];            // per hook: slots with its bit, ascending
    bool _hookSlotsDirty = true;
    static constexpr unsigned char kAllHooks = 7;
    // Refs, not pointers: a scene load inside a hook may free anything still waiting here.
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Component>> _pendingAwake;
    int _buildDepth = 0;
    bool _flushingAwakes = false;

    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _needsCompaction = false;  // objects or components were destroyed
    bool _routinesNeedCompaction = false;

    std::vector<SceneLayout> _sceneList;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _activeScene;
    int _pendingLoad = -1;

    std::vector<RoutineEntry> _routines;
    std::uint64_t _nextRoutineId = 1;

    ServiceRegistry<core::Service, Engine> _services;
};

}  // namespace engine::core
