/*
 * Defines SDL's functions inside the program itself, so the shared library is opened by the first
 * call that needs it and not when the process starts. A call goes from its wrapper to lookUp,
 * which gets the one shared handle from library() and asks dlsym for the real function; the
 * wrapper then keeps that pointer in a static. Success and failure both last for the life of the
 * process: a failed open is not tried again, and every wrapper falls back to its failure value or
 * does nothing.
 */
#include "engine/platform/SdlLibrary.h"

#if !ENGINE_LAZY_SDL
// SDL is linked as usual (a phone build): it is always there.
namespace engine::platform {
bool SdlLibraryOpened() { return true; }
}  // namespace engine::platform
#else

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

// SDL's functions the engine uses, each opening the library on its first call and forwarding to
// it. Without the library SDL_Init fails with a message, so the game runs headless.
//
// SDL_GetBasePath and SDL_free do not need the library: the base path is the executable's folder
// (what SDL itself reads from /proc/self/exe on Linux), and SDL's strings come from the C heap, as
// the game never replaces SDL's allocator.

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";
// Set by library() once dlopen succeeds, so SdlLibraryOpened can answer without opening anything
// itself. It is atomic because the thread that asks need not be the one that made the first SDL
// call.
std::atomic<bool> g_opened{false};

// A static inside the function is built on first use, so it is ready even for a call made during
// static initialisation. The string has no lock: set the name before other threads can make the
// first SDL call, which may read it for the message.
std::string& programName() {
    static std::string name = program_invocation_short_name;
    return name;
}

// The static's initialiser runs once even if several threads arrive together; the others wait for
// it. A null handle is kept too, so the message is printed at most once. The handle is never
// closed, which keeps the function pointers cached in the wrappers valid.
void* library() {
    static void* handle = [] {
        // RTLD_NOW resolves the library's functions here, so an unresolved one makes the open fail
        // instead of ending the process at some later call. RTLD_LOCAL keeps its symbols out of
        // the global scope; dlsym on the handle still finds them.
        void* h = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (h) {
            g_opened.store(true);
        } else {
            // dlerror clears its message when read, so it is called once and the result kept; it
            // can be null, hence the "?" below.
            const char* why = dlerror();
            std::fprintf(stderr, "%s: cannot open %s: %s\n", programName().c_str(), kLibrary,
                         why ? why : "?");
        }
        return h;
    }();
    return handle;
}

template <class F>
F lookUp(const char* name) {
    void* h = library();
    // Searching through the handle finds SDL's own function. A global search by name could find
    // the wrapper of the same name in this program, which would then call itself. A missing
    // function gives null just as a missing library does, so the wrappers need only one test.
    return h ? reinterpret_cast<F>(dlsym(h, name)) : nullptr;
}

}  // namespace

namespace engine::platform {
bool SdlLibraryOpened() { return g_opened.load(); }
// The name only matters before the first SDL call, as a failed open is reported just once.
void SetProgramName(const std::string& name) { programName() = name; }
}  // namespace engine::platform

// `fail` is returned when the library (or the function in it) is missing.
#define PB_SDL(ret, name, params, args, fail)                      \
    extern "C" ret SDLCALL name params {                           \
        static const auto real = lookUp<decltype(&::name)>(#name); \
        return real ? real args : fail;                            \
    }
// For functions without a result: with no library the call does nothing, so output parameters keep
// what the caller put there (SDL_GetWindowSize leaves w and h untouched).
#define PB_SDL_VOID(name, params, args)                            \
    extern "C" void SDLCALL name params {                          \
        static const auto real = lookUp<decltype(&::name)>(#name); \
        if (real) real args;                                       \
    }

// The last argument is what the function's callers already take as failure or as nothing there: -1
// for a status, 0 from SDL_PollEvent to end an event loop, 0 from SDL_NumJoysticks so a loop over
// pads has no turns, 0 from SDL_OpenAudioDevice as no device.
PB_SDL(int, SDL_Init, (Uint32 flags), (flags), -1)
PB_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
PB_SDL_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
PB_SDL_VOID(SDL_Quit, (void), ())
PB_SDL(const char*, SDL_GetError, (void), (), "SDL's library could not be opened")
PB_SDL_VOID(SDL_Delay, (Uint32 ms), (ms))
PB_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
PB_SDL(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
PB_SDL_VOID(SDL_AddEventWatch, (SDL_EventFilter filter, void* userdata), (filter, userdata))
PB_SDL_VOID(SDL_DelEventWatch, (SDL_EventFilter filter, void* userdata), (filter, userdata))
PB_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
PB_SDL(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
PB_SDL(Sint64, SDL_RWsize, (SDL_RWops * context), (context), -1)
PB_SDL(size_t, SDL_RWread, (SDL_RWops * context, void* ptr, size_t size, size_t maxnum),
       (context, ptr, size, maxnum), 0)
PB_SDL(int, SDL_RWclose, (SDL_RWops * context), (context), -1)
PB_SDL(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app), nullptr)
PB_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
       (title, x, y, w, h, flags), nullptr)
PB_SDL_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
PB_SDL_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
PB_SDL_VOID(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
PB_SDL(int, SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi),
       (displayIndex, ddpi, hdpi, vdpi), -1)
PB_SDL(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
PB_SDL(int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode), -1)
PB_SDL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
PB_SDL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
PB_SDL_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
PB_SDL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
PB_SDL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
PB_SDL_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
PB_SDL(SDL_Window*, SDL_GL_GetCurrentWindow, (void), (), nullptr)
PB_SDL_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
PB_SDL(int, SDL_NumJoysticks, (void), (), 0)
PB_SDL(SDL_bool, SDL_IsGameController, (int joystickIndex), (joystickIndex), SDL_FALSE)
PB_SDL(SDL_GameController*, SDL_GameControllerOpen, (int joystickIndex), (joystickIndex), nullptr)
PB_SDL_VOID(SDL_GameControllerClose, (SDL_GameController * controller), (controller))
PB_SDL(SDL_GameController*, SDL_GameControllerFromInstanceID, (SDL_JoystickID id), (id), nullptr)
PB_SDL(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int deviceIndex), (deviceIndex), -1)
PB_SDL(int, SDL_GameControllerRumble, (SDL_GameController * pad, Uint16 low, Uint16 high, Uint32 ms),
       (pad, low, high, ms), -1)
PB_SDL(int, SDL_NumHaptics, (void), (), 0)
PB_SDL(SDL_Haptic*, SDL_HapticOpen, (int deviceIndex), (deviceIndex), nullptr)
PB_SDL_VOID(SDL_HapticClose, (SDL_Haptic * haptic), (haptic))
PB_SDL(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic), -1)
PB_SDL(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 ms), (haptic, strength, ms),
       -1)
PB_SDL(SDL_AudioDeviceID, SDL_OpenAudioDevice,
       (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
        int allowedChanges),
       (device, iscapture, desired, obtained, allowedChanges), 0)
PB_SDL_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
PB_SDL_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pauseOn), (dev, pauseOn))
PB_SDL(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)

extern "C" char* SDLCALL SDL_GetBasePath(void) {
    std::string exe(4096, '\0');
    // readlink adds no terminator and returns the number of bytes written, so that count sets the
    // string's length below.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) return nullptr;
    exe.resize(static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return nullptr;
    // The slash is kept, as SDL's base path ends in a separator: "/opt/game/bin/app" has its last
    // slash at index 13, and 14 characters leave "/opt/game/bin/".
    exe.resize(slash + 1);
    // Allocated with malloc because the caller hands it to SDL_free below. The extra byte is for
    // the terminator, and a failed allocation returns null like the other failures.
    char* out = static_cast<char*>(std::malloc(exe.size() + 1));
    if (out) std::memcpy(out, exe.c_str(), exe.size() + 1);
    return out;
}

extern "C" void SDLCALL SDL_free(void* mem) { std::free(mem); }

#endif  // ENGINE_LAZY_SDL
