#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::render {

// Linked GL programs kept in a folder as the driver's own binaries (glGetProgramBinary), so a later
// start skips the GLSL compiler: on Mesa the first compile of a run costs about 5 ms even when
// its own shader cache knows the source, a binary loads in a fraction of a millisecond.
//
// A file is used only when it was written for the same sources by the same driver (vendor,
// renderer and version strings are in its key) and its payload checksum holds; the driver may
// still refuse it, and then the program is compiled and the file written again. Needs a current
// context.
class ProgramCache {
public:
    // An empty folder: nothing is kept, every program is compiled.
    explicit ProgramCache(std::filesystem::path folder);

    // The linked program of these sources, from the folder when it holds one, else compiled (and
    // written there). 0 with `error` set when the sources do not compile or link.
    unsigned Build(const std::string& name, const char* vertex, const char* fragment, std::string* error);

    int Loaded() const { return _loaded; }
    int Compiled() const { return _compiled; }
    // The file a program of this name is kept in.
    std::filesystem::path FileFor(const std::string& name) const;

private:
    unsigned load(const std::filesystem::path& file, std::uint64_t key);
    void store(const std::filesystem::path& file, std::uint64_t key, unsigned program);

    std::filesystem::path _folder;
    std::string _driver;     // vendor, renderer, version: what a binary is only good for
    bool _binaries = false;  // the context offers at least one binary format
    int _loaded = 0;
    int _compiled = 0;
};

}  // namespace engine::render
