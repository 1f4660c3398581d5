/*
 * Builds GL programs, reusing driver binaries from disk where possible. Build hashes the driver
 * strings and both sources into a key and tries load; on a miss it compiles and hands the result
 * to store. Any problem with a file counts as a miss, and a failed store still leaves the caller a
 * usable program.
 */
#include "engine/render/ProgramCache.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

namespace engine::render {

namespace log = engine::core::log;

namespace {
constexpr char kMagic[4] = {'P', 'B', 'G', 'P'};
constexpr std::uint32_t kVersion = 1;

// Written and read as raw bytes, so the field order, sizes and host byte order are the file
// format. A change here needs a new kVersion, or old files would be misread.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint64_t key;
    std::uint32_t format;
    std::uint32_t length;
    std::uint64_t checksum;
};

// FNV-1a step that continues from h, so several buffers can be chained into one hash. The
// multiplication wraps by design of the hash.
void fnv(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

std::uint64_t checksumOf(const std::vector<char>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    fnv(h, bytes.data(), bytes.size());
    return h;
}

std::string glString(GLenum what) {
    const auto* s = reinterpret_cast<const char*>(glGetString(what));
    return s ? s : "";
}

// GL can hold several error flags at once, so one glGetError call may not be enough. Left-over
// flags would surface at someone else's check.
void clearGlErrors() {
    while (glGetError() != GL_NO_ERROR) {}
}
}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder) : _folder(std::move(folder)) {
    // With no folder the constructor makes no GL calls, and _binaries stays false.
    if (_folder.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    _binaries = formats > 0;
    _driver = glString(GL_VENDOR) + '\n' + glString(GL_RENDERER) + '\n' + glString(GL_VERSION) + '\n' +
              glString(GL_SHADING_LANGUAGE_VERSION);
}

std::filesystem::path ProgramCache::FileFor(const std::string& name) const {
    return _folder / (name + ".glprogram");
}

unsigned ProgramCache::Build(const std::string& name, const char* vertex, const char* fragment,
                             std::string* error) {
    const bool kept = !_folder.empty() && _binaries;
    std::uint64_t key = 14695981039346656037ull;
    if (kept) {
        fnv(key, _driver.data(), _driver.size());
        // The + 1 hashes the terminating zero too, so text moved from the end of one source to the
        // start of the other changes the key.
        for (const char* src : {vertex, fragment}) fnv(key, src, std::strlen(src) + 1);
        // GL never uses 0 as a program name, so load returns it for every kind of miss.
        if (const unsigned p = load(FileFor(name), key)) {
            ++_loaded;
            return p;
        }
    }
    const unsigned p = shaders::BuildProgram(vertex, fragment, error, kept);
    if (!p) return 0;
    ++_compiled;
    if (kept) store(FileFor(name), key, p);
    return p;
}

unsigned ProgramCache::load(const std::filesystem::path& file, std::uint64_t key) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return 0;
    Header h{};
    std::vector<char> bytes;
    // The checks run left to right, so the header fields are looked at only after a full read. The
    // length is bounded to 64 MiB before it sizes the buffer, which keeps a damaged header from
    // causing a huge allocation.
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, 4) == 0 &&
              h.version == kVersion && h.key == key && h.length > 0 && h.length <= (64u << 20);
    if (ok) {
        bytes.resize(h.length);
        // The whole payload and nothing after it.
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fgetc(f) == EOF &&
             checksumOf(bytes) == h.checksum;
    }
    std::fclose(f);
    if (!ok) return 0;
    const GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        // A driver update (or a format this context no longer takes): compile again.
        glDeleteProgram(p);
        clearGlErrors();
        return 0;
    }
    return p;
}

void ProgramCache::store(const std::filesystem::path& file, std::uint64_t key, unsigned program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // A length of 0 means the driver has no binary to give for this program; it is simply not
    // kept.
    if (length <= 0) {
        clearGlErrors();
        return;
    }
    std::vector<char> bytes(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        clearGlErrors();
        return;
    }
    // The driver may write fewer bytes than it announced; the length and checksum must cover only
    // the real ones.
    bytes.resize(static_cast<std::size_t>(written));
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.key = key;
    h.format = format;
    h.length = static_cast<std::uint32_t>(bytes.size());
    h.checksum = checksumOf(bytes);

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    // Written aside and renamed, so a reader never sees half a file; a lost write only costs a
    // compile next time.
    std::filesystem::path part = file;
    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces an older file.
    part += ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    bool ok = f && std::fwrite(&h, sizeof h, 1, f) == 1 &&
              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        log::Warning("could not keep the GL program {}", file.filename().string());
    }
}

}  // namespace engine::render
