/*
 * Loads a whole file into a byte vector, through SDL or the C library as an atomic flag says at
 * each call. ReadAssetFile empties the vector before a read and after a failed one, so the two
 * readers may leave partial data behind. Both treat an empty file as a failure.
 */
#include "engine/render/AssetFile.h"

#include <atomic>
#include <cstdio>

#include <SDL.h>

namespace engine::render {

namespace {
#ifdef __ANDROID__
std::atomic<bool> g_throughSdl{true};
#else
std::atomic<bool> g_throughSdl{false};
#endif

bool readWithSdl(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) return false;
    // A negative size means SDL cannot tell it; the test for more than zero stops that before the
    // cast to an unsigned type.
    const Sint64 size = SDL_RWsize(rw);
    bool ok = size > 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = SDL_RWread(rw, out.data(), 1, out.size()) == out.size();
    }
    SDL_RWclose(rw);
    return ok;
}

bool readWithStdio(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    // The offset at the end is the size; a failed seek or ftell gives -1, which the next test
    // refuses.
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size > 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}
}  // namespace

void SetAssetReadsThroughSdl(bool on) {
#ifndef __ANDROID__
    g_throughSdl.store(on);
#else
    (void)on;
#endif
}

bool AssetReadsThroughSdl() { return g_throughSdl.load(); }

bool ReadAssetFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    out.clear();
    const bool ok = AssetReadsThroughSdl() ? readWithSdl(path, out) : readWithStdio(path, out);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine::render
