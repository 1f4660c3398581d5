/*
 * Hooks into SDL's event watch so that three app events reach their handlers as SDL adds them,
 * before the main loop polls the queue.
 */
#include "engine/app/LifecycleWatch.h"

#include <SDL.h>

namespace engine::app {

namespace {
int SDLCALL watch(void* self, SDL_Event* event) {
    if (self && event) static_cast<LifecycleWatch*>(self)->Handle(event->type);
    return 1;  // a watch's answer is ignored; the event goes on to the queue
}
}  // namespace

LifecycleWatch::LifecycleWatch(Handlers handlers, std::recursive_mutex& frameLock)
    : _handlers(std::move(handlers)), _frameLock(frameLock) {
    SDL_AddEventWatch(watch, this);
}

// SDL finds the watch by function and pointer together, so both must match the SDL_AddEventWatch
// call.
LifecycleWatch::~LifecycleWatch() { SDL_DelEventWatch(watch, this); }

void LifecycleWatch::Handle(unsigned int eventType) {
    const std::function<void()>* handler = nullptr;
    switch (eventType) {
        case SDL_APP_WILLENTERBACKGROUND:
            handler = &_handlers.willEnterBackground;
            break;
        case SDL_APP_TERMINATING:
            handler = &_handlers.terminating;
            break;
        case SDL_APP_LOWMEMORY:
            handler = &_handlers.lowMemory;
            break;
        default:
            return;
    }
    if (!*handler) return;
    // Waits for a frame running on another thread; the mutex is recursive, so an event raised on
    // the thread that holds it does not deadlock.
    const std::lock_guard<std::recursive_mutex> frame(_frameLock);
    (*handler)();
}

}  // namespace engine::app
