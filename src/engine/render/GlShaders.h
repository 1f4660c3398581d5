#pragma once

#include <string>

namespace engine::render::shaders {

// GLSL ES 3.00 sources; the same text runs on desktop Mesa and on phones.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kCopyVertex;
extern const char* const kCopyFragment;

// Compiles and links; 0 with `error` set on failure. Needs a current context. `retrievable` asks the
// driver to keep the program's binary for glGetProgramBinary (ProgramCache).
unsigned BuildProgram(const char* vertex, const char* fragment, std::string* error, bool retrievable = false);

}  // namespace engine::render::shaders
