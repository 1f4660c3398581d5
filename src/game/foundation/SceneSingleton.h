#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/SingletonResets.h"

namespace game::foundation {

// A component that exists once per run on an object that survives scene loads.
// SceneInstance() finds it among the loaded objects, or makes one.
template <class T>
class SceneSingleton : public engine::core::Component {
public:
    static T* SceneInstance() {
        if (!m_Instance) setInstance();
        return m_Instance.Get();
    }

    // Called by the default creation handling when no instance was registered yet.
    virtual void OnCreated() {}

    // Default creation handling: a second copy removes its own object. Derived classes that
    // register only through SceneInstance override this.
    void Awake() override {
        if (m_Instance && m_Instance.Get() != static_cast<T*>(this)) {
            GetEngine().Destroy(&Object());
            return;
        }
        OnCreated();
    }

    // Tests start each case from an empty registration.
    static void ForgetInstance() { m_Instance.Reset(); }

private:
    static void setInstance() {
        if (m_Instance) return;
        engine::core::Engine* engine = engine::core::Engine::Current();
        if (!engine) return;
        auto found = engine->FindObjectsOfType<T>(true);
        if (!found.empty()) {
            m_Instance = found.front();
            if (found.size() > 1) {
                engine::core::log::Warning("Found {0} instances of {1}", found.size(),
                                           m_Instance->Object().Name());
                for (std::size_t i = 1; i < found.size(); ++i) engine->Destroy(&found[i]->Object());
            }
        }
        if (!m_Instance) {
            auto& obj = engine->CreateObject();
            // Adding runs the component's creation handling at once; it is registered right after.
            T* created = obj.AddComponent<T>();
            m_Instance = created;
        }
        if (m_Instance) {
            SingletonResets::Add(&SceneSingleton<T>::ForgetInstance);
            engine->DontDestroyOnLoad(&m_Instance->Object());
            m_Instance->Object().SetName(m_Instance->Object().Name() + " (SceneSingleton)");
        }
    }

    static inline engine::core::Ref<T> m_Instance;
};

}  // namespace game::foundation
