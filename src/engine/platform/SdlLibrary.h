#pragma once

#include <string>

namespace engine::platform {

// The engine calls SDL through functions of its own that open SDL's shared library on first use
// (SdlLibrary.cpp), so a run that never calls SDL (headless) never maps it and the fifty-odd
// libraries it depends on. Whether this process has opened it.
bool SdlLibraryOpened();

// The name before the opener's message on the console when the library is missing (the game's;
// the process's own name until it is set).
void SetProgramName(const std::string& name);

}  // namespace engine::platform
