#pragma once

#include <functional>

#include "engine/app/App.h"

namespace testing_support {

// An identity for apps that tests run in their own data folders.
engine::app::AppIdentity TestAppIdentity();

// Runs a windowed app (SDL's events, the real loop and renderer) on one empty scene: `build` adds
// to the scene, then `frame(engine, n)` runs in every frame's Update (n from 1) until it returns
// false, which ends the run after that frame. Returns the run's status.
int RunAppFrames(engine::app::AppOptions options, const std::function<void(engine::core::Engine&)>& build,
                 const std::function<bool(engine::core::Engine&, int)>& frame);

}  // namespace testing_support
