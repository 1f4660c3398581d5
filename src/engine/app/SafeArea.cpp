/*
 * Keeps the latest safe-area margins in one process-wide slot behind a mutex, so the thread that
 * reports them and the thread that reads them exchange whole sets of four, never a mix of old and
 * new.
 */
#include "engine/app/SafeArea.h"

#include <algorithm>
#include <mutex>

namespace engine::app {

namespace {
std::mutex g_mutex;
std::optional<SafeInsets> g_insets;

int clampInset(int v) { return std::clamp(v, 0, 1 << 15); }  // a platform's nonsense stays small
}  // namespace

void SetPlatformSafeInsets(const SafeInsets& insets) {
    const SafeInsets c{clampInset(insets.top), clampInset(insets.bottom), clampInset(insets.left),
                       clampInset(insets.right)};
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_insets = c;
}

std::optional<SafeInsets> PlatformSafeInsets() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_insets;
}

void ForgetPlatformSafeInsets() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_insets.reset();
}

}  // namespace engine::app
