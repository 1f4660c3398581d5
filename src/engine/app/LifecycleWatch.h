#pragma once

#include <functional>
#include <mutex>

namespace engine::app {

// The phone's lifecycle events handled as SDL sends them (an event watch), not when the loop polls
// them: a phone about to suspend or end the app may never let the loop run again, so whatever must
// reach the disk is written before the handler returns. On a phone the events come from the
// system's own thread: each handler runs holding `frameLock`, which the loop holds for a frame, so a
// handler never runs beside a frame.
class LifecycleWatch {
public:
    struct Handlers {
        std::function<void()> willEnterBackground;  // SDL_APP_WILLENTERBACKGROUND
        std::function<void()> terminating;          // SDL_APP_TERMINATING
        std::function<void()> lowMemory;            // SDL_APP_LOWMEMORY
    };
    // SDL's event system must be up; the watch stays until this is destroyed.
    LifecycleWatch(Handlers handlers, std::recursive_mutex& frameLock);
    ~LifecycleWatch();
    LifecycleWatch(const LifecycleWatch&) = delete;
    LifecycleWatch& operator=(const LifecycleWatch&) = delete;

    // What a watched event runs; for SDL's callback.
    void Handle(unsigned int eventType);

private:
    Handlers _handlers;
    std::recursive_mutex& _frameLock;
};

}  // namespace engine::app
