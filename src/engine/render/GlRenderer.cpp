/*
 * Draws a frame with OpenGL ES 3: shadow map, opaque meshes, sky, transparent meshes, billboards,
 * then the UI and the overlay, and brings the result to the window. Init must succeed with a
 * current context before Render runs, and GL work stays on that thread; the low-memory callback
 * just sets a flag for Render. Meshes and images are uploaded when first drawn, cached by id and
 * checked by revision and owner, and freed once their owner is gone. All instance data of a frame
 * goes into one buffer before the first mesh pass. The passes lean on GL state that Render or an
 * earlier pass has set, so their order matters.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderWorld.h"

namespace engine::render {

namespace log = engine::core::log;

// Keeps the duties a drawing renderer has towards the producers: it records the size and empties
// the lists, which would otherwise grow with every frame.
void NullRenderer::Render(core::Engine& engine, const glm::ivec2& drawableSize) {
    auto& frame = engine.Service<FrameDrawing>();
    frame.drawableSize = drawableSize;
    frame.Clear();
    _stats = RenderStats{};
}

// Null when Init fails; the reason is then in error, if the caller gave one.
std::unique_ptr<Renderer> CreateGlRenderer(const RendererSettings& settings, std::string* error) {
    auto r = std::make_unique<GlRenderer>(settings);
    if (!r->Init(error)) return nullptr;
    return r;
}

GlRenderer::GlRenderer(const RendererSettings& settings) : _settings(settings) {
    // GL objects belong to the drawing thread: the purge is only asked for here.
    _cacheEntry =
        core::RebuildableCaches::Add({"gpu buffers and textures", [this] { return _gpuBytes.load(); },
                                      [this] { _lowMemoryPurge.store(true); }});
}

GlRenderer::~GlRenderer() {
    // Released before anything else because its callbacks capture this.
    _cacheEntry = {};
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.texture);
    releaseTargets();
    // GL ignores the name 0 in its delete calls, so objects that do not exist need no test here.
    glDeleteFramebuffers(1, &_shadowFbo);
    glDeleteTextures(1, &_shadowTex);
    glDeleteTextures(1, &_whiteTexture);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteBuffers(1, &_billboardCornerVbo);
    glDeleteBuffers(1, &_billboardVbo);
    glDeleteBuffers(1, &_uiVbo);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_billboardVao);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteSamplers(1, &_repeatSampler);
    glDeleteSamplers(1, &_clampSampler);
    for (unsigned p :
         {_meshProgram, _shadowProgram, _skyProgram, _billboardProgram, _uiProgram, _copyProgram})
        glDeleteProgram(p);
}

// The program is part of the key because several programs use the same names, uViewProj for one. A
// name the program lacks is cached as -1, which glUniform calls ignore. Programs live as long as
// the renderer, so locations do not go stale.
int GlRenderer::uniform(unsigned program, const char* name) {
    std::string key = std::to_string(program) + ":" + name;
    auto it = _uniforms.find(key);
    if (it != _uniforms.end()) return it->second;
    const int loc = glGetUniformLocation(program, name);
    _uniforms.emplace(std::move(key), loc);
    return loc;
}

bool GlRenderer::Init(std::string* error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // GL returns null here when no context is current, so this test guards every GL call that
    // follows.
    if (!version) {
        if (error) *error = "no current GL context";
        return false;
    }
    struct Src {
        unsigned* out;
        const char* vs;
        const char* fs;
        const char* name;
    };
    const Src programs[] = {
        {&_meshProgram, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
        {&_shadowProgram, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
        {&_skyProgram, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {&_billboardProgram, shaders::kBillboardVertex, shaders::kBillboardFragment, "billboard"},
        {&_uiProgram, shaders::kUiVertex, shaders::kUiFragment, "ui"},
        {&_copyProgram, shaders::kCopyVertex, shaders::kCopyFragment, "copy"}};
    ProgramCache cache(_settings.programCache);
    for (const Src& s : programs) {
        std::string e;
        *s.out = cache.Build(s.name, s.vs, s.fs, &e);
        // The first program that fails ends the setup, and its name goes in front of the message.
        if (!*s.out) {
            if (error) *error = std::string(s.name) + " program: " + e;
            return false;
        }
    }

    // The empty vertex array serves the sky and the final copy, which draw three vertices without
    // any buffer.
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(1, &_emptyVao);

    // Shadow map: a depth texture compared in the sampler, so linear filtering gives soft edges.
    glGenTextures(1, &_shadowTex);
    // Leaves the shadow texture bound, and the parameter calls below depend on that.
    sizeShadowMap();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading of colour are switched off. Both
    // settings belong to this framebuffer and do not touch the window's.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow framebuffer incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Stands in wherever an image is missing or unusable. A single texel is a whole mip chain, so
    // the texture is complete under the mipmapping samplers as well.
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // A sampler object overrides the texture's own parameters, so one image can repeat on a mesh
    // and clamp in the UI without being uploaded twice.
    glGenSamplers(1, &_repeatSampler);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &_clampSampler);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Billboards: a unit quad per instance.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_billboardVao);
    glBindVertexArray(_billboardVao);
    glGenBuffers(1, &_billboardCornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _billboardCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    // Attribute 0 has no divisor and steps through the four corners; their order suits a triangle
    // strip.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &_billboardVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
    // These pointers start at the first instance. drawBillboards sets them again for each range it
    // draws.
    const GLsizei bs = sizeof(BillboardInstance);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, bs,
                          reinterpret_cast<void*>(offsetof(BillboardInstance, posSize)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bs,
                          reinterpret_cast<void*>(offsetof(BillboardInstance, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, bs,
                          reinterpret_cast<void*>(offsetof(BillboardInstance, rotShape)));
    // Attributes 1 to 3 advance once per billboard instead of once per corner.
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);

    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // Interleaved vertices; each attribute number here must match its location in the UI shader.
    const GLsizei us = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, params)));
    // Unbound so that later buffer and attribute calls do not change the UI's vertex array.
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Held to what the driver supports. Fewer than 2 samples is stored as 0, the value the other
    // methods read as "no multisampling": 4 asked with a limit of 8 stays 4, while 1 becomes 0.
    _samples = std::min(_settings.msaaSamples, static_cast<int>(maxSamples));
    if (_samples < 2) _samples = 0;

    // GL keeps an error until it is asked for, so this one test covers all the setup calls above.
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    log::Info("render: {} ({} x MSAA, shadow map {}; programs: {} kept, {} compiled)", version, _samples,
              _settings.shadowMapSize, cache.Loaded(), cache.Compiled());
    return true;
}

// Gives the texture new storage under the same name, so the framebuffer attachment stays as it is.
// The texture is left bound for the caller.
void GlRenderer::sizeShadowMap() {
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    // Without shadows (size 0) a 1x1 map keeps the sampler bound to something.
    const int mapSize = std::max(1, _settings.shadowMapSize);
    // 16 bits resolve millimetres over the light's depth range at half the memory and bandwidth.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, mapSize, mapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
}

// May be called between frames; new colour and depth targets are made by ensureTargets in the next
// Render.
void GlRenderer::SetTargets(int msaaSamples, int shadowMapSize) {
    if (shadowMapSize != _settings.shadowMapSize) {
        _settings.shadowMapSize = shadowMapSize;
        sizeShadowMap();  // the framebuffer keeps the same texture
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Compares with what was asked for, not with the count in use. After a fallback to 0 samples,
    // asking for the same number again therefore changes nothing.
    if (msaaSamples != _settings.msaaSamples) {
        _settings.msaaSamples = msaaSamples;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        _samples = std::min(msaaSamples, static_cast<int>(maxSamples));
        if (_samples < 2) _samples = 0;
        // With the ready flag cleared, the next frame builds its targets with the new count even
        // though the size is unchanged.
        releaseTargets();
    }
    log::Info("render: now {} x MSAA, shadow map {}", _samples, _settings.shadowMapSize);
}

// May be called repeatedly, since every name is zeroed after deletion. The zeros carry meaning:
// Render and ensureTargets read _msaaFbo or _resolveFbo equal to 0 as "there is none".
void GlRenderer::releaseTargets() {
    glDeleteFramebuffers(1, &_msaaFbo);
    glDeleteRenderbuffers(1, &_msaaColor);
    glDeleteRenderbuffers(1, &_msaaDepth);
    glDeleteFramebuffers(1, &_resolveFbo);
    glDeleteTextures(1, &_resolveColor);
    glDeleteRenderbuffers(1, &_resolveDepth);
    _msaaFbo = _msaaColor = _msaaDepth = _resolveFbo = _resolveColor = _resolveDepth = 0;
    _targetSize = glm::ivec2(0);
    _targetsReady = false;
}

// Leaves _resolveFbo bound, and the status returned is that framebuffer's.
bool GlRenderer::makeResolveTarget(const glm::ivec2& size, bool withDepth) {
    // Resolved colour (what is shown and read back); a depth buffer only when frames are drawn
    // into it directly (no MSAA).
    glGenTextures(1, &_resolveColor);
    glBindTexture(GL_TEXTURE_2D, _resolveColor);
    // Storage of one fixed level makes the texture complete under GL's default mipmapping filter,
    // which the final copy samples it with.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolveColor, 0);
    if (withDepth) addResolveDepth(size);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Binds _resolveFbo itself because the fallback in ensureTargets calls it while another
// framebuffer may be bound.
void GlRenderer::addResolveDepth(const glm::ivec2& size) {
    glGenRenderbuffers(1, &_resolveDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _resolveDepth);
}

// Quick when nothing changed; otherwise everything is built anew at the given size. On false no
// target is left and Render skips the frame, so the next frame tries again.
bool GlRenderer::ensureTargets(const glm::ivec2& size) {
    if (size == _targetSize && _targetsReady) return true;
    releaseTargets();
    // The old picture went with its target, so ReadPixels must refuse until another frame has been
    // drawn.
    _hasFrame = false;
    bool ok = true;
    // Without a kept frame, a multisampled frame is resolved straight into the window. A frame
    // without MSAA is still drawn into a target of ours and copied: drawing into the window's own
    // buffers grew the process by megabytes a frame on Mesa's software rasteriser.
    if (_settings.keepFrame || _samples == 0) ok = makeResolveTarget(size, _samples == 0);
    if (ok && _samples > 0) {
        glGenRenderbuffers(1, &_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
        // Resolving into the window needs the window's own colour format.
        GLint windowAlpha = 8;
        // Only a resolve straight into the window has to match the window's format; our own target
        // is RGBA8.
        if (!_resolveFbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                                  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &windowAlpha);
        }
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, windowAlpha > 0 ? GL_RGBA8 : GL_RGB8,
                                         size.x, size.y);
        glGenRenderbuffers(1, &_msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &_msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);
        // Incomplete here does not end the frame: the steps below fall back to a plain target with
        // depth and set _samples to 0 for the frames to come.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::Warning("render: multisampled target incomplete; drawing without MSAA");
            glDeleteFramebuffers(1, &_msaaFbo);
            _msaaFbo = 0;
            _samples = 0;
            // With a kept frame the colour target exists already but was made without depth, so
            // just the depth is added; otherwise both are made now.
            ok = _resolveFbo ? true : makeResolveTarget(size, true);
            if (ok && !_resolveDepth) addResolveDepth(size);
            // Whichever of the two calls ran last left _resolveFbo bound, so this checks the
            // target that will be drawn to.
            ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        log::Error("render: frame target {}x{} incomplete", size.x, size.y);
        releaseTargets();
        return false;
    }
    // Recorded only after success, so the quick return at the top never accepts a half-built
    // target.
    _targetSize = size;
    _targetsReady = true;
    return true;
}

namespace {
// What the GPU gets per vertex: 24 bytes instead of the CPU side's 48. Positions stay full floats;
// a normal needs only 10 bits an axis, texture coordinates half floats (the pitch repeats its
// texture through the material, not through large uvs) and colours a byte a channel.
struct GpuVertex {
    float position[3];
    std::uint32_t normal;  // GL_INT_2_10_10_10_REV, normalised
    std::uint16_t uv[2];   // half floats
    std::uint8_t color[4];
};
// The vertex stride and the byte counts rest on there being no padding: 12 + 4 + 4 + 4.
static_assert(sizeof(GpuVertex) == 24);

// Each axis becomes a signed 10-bit integer in two's complement, x in the lowest bits. 1 becomes
// 511 (0x1FF) and -1 becomes -511, which masks to 0x201. Clamping first keeps a slightly overlong
// normal from wrapping to the other sign. The top two bits stay 0.
std::uint32_t packNormal(const glm::vec3& n) {
    auto axis = [](float v) {
        const int i = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<std::uint32_t>(i) & 0x3FFu;
    };
    return axis(n.x) | (axis(n.y) << 10) | (axis(n.z) << 20);
}

// Converts the bits by hand: move the sign, shift the exponent's bias from 127 to 15, keep ten
// bits of mantissa. 1.0 has exponent 127, which becomes 15, and 15 << 10 is 0x3C00, the half for
// 1.
std::uint16_t toHalf(float f) {
    std::uint32_t x;
    std::memcpy(&x, &f, sizeof(x));
    const std::uint32_t sign = (x >> 16) & 0x8000u;
    const int exponent = static_cast<int>((x >> 23) & 0xFF) - 127 + 15;
    // Anything below 2^-14 in size lands here, zero included, and keeps just its sign.
    if (exponent <= 0) return static_cast<std::uint16_t>(sign);  // too small for a half: zero
    // Rounded to nearest; a carry out of the mantissa moves into the exponent as it should.
    std::uint32_t h = (static_cast<std::uint32_t>(exponent) << 10) + (((x & 0x7FFFFFu) + 0x1000u) >> 13);
    // 0x7C00 would be infinity, so overflow stops at 65504. Infinities and NaN have the highest
    // exponent and end here too.
    if (h >= 0x7C00u) h = 0x7BFFu;  // too big: the largest half
    return static_cast<std::uint16_t>(sign | h);
}

std::vector<GpuVertex> packVertices(const std::vector<Vertex>& vertices) {
    std::vector<GpuVertex> out(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        GpuVertex& g = out[i];
        for (int k = 0; k < 3; ++k) g.position[k] = v.position[k];
        g.normal = packNormal(v.normal);
        g.uv[0] = toHalf(v.uv.x);
        g.uv[1] = toHalf(v.uv.y);
        for (int k = 0; k < 4; ++k)
            g.color[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v.color[k], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

// Uploads the mesh's vertices and indices into bound buffers; 16-bit indices when they fit.
unsigned uploadMesh(const Mesh& mesh, GLenum usage) {
    // Both buffers must be bound by the caller, along with the vertex array that owns the index
    // binding. The result is the index type to pass to the draw call.
    const auto packed = packVertices(mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(GpuVertex)), packed.data(),
                 usage);
    // 65536 vertices have 65535 as their highest index, the largest that 16 bits hold.
    if (mesh.vertices.size() <= 65536) {
        std::vector<std::uint16_t> small(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * sizeof(std::uint16_t)),
                     small.data(), usage);
        return GL_UNSIGNED_SHORT;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 usage);
    return GL_UNSIGNED_INT;
}

// Counts what was uploaded, not what the mesh takes on the CPU: 4 vertices and 6 short indices
// make 96 + 12 = 108 bytes.
std::size_t meshBytes(const Mesh& mesh, unsigned indexType) {
    const std::size_t index = indexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    return mesh.vertices.size() * sizeof(GpuVertex) + mesh.indices.size() * index;
}
}  // namespace

// Returns the buffers for a mesh, uploading it when it is new or changed. The pointer leads into
// _meshes, so use it for the draw at hand; a purge can erase the entry. An upload leaves no vertex
// array bound, so callers bind theirs afterwards.
GlRenderer::GpuMesh* GlRenderer::gpuMesh(const MeshPtr& mesh) {
    auto it = _meshes.find(mesh->id);
    if (it != _meshes.end()) {
        GpuMesh& g = it->second;
        // A copied mesh carries its original's id: the owner check tells them apart.
        if (g.revision != mesh->revision || g.owner.lock().get() != mesh.get()) {
            // The same buffer names get new contents, so the attribute pointers stored in the
            // vertex array still hold.
            g.owner = mesh;
            g.revision = mesh->revision;
            g.indexCount = static_cast<int>(mesh->indices.size());
            // The element buffer belongs to the vertex array, so bind that.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            // Marked dynamic because a mesh that changed once may well change again. The index
            // type is taken anew, as the vertex count may have crossed the 16-bit limit.
            g.indexType = uploadMesh(*mesh, GL_DYNAMIC_DRAW);
            glBindVertexArray(0);
            // The old size comes off before it is overwritten; otherwise the total would drift
            // with each update.
            _gpuBytes -= g.bytes;
            g.bytes = meshBytes(*mesh, g.indexType);
            _gpuBytes += g.bytes;
        }
        return &g;
    }
    GpuMesh g;
    g.revision = mesh->revision;
    g.owner = mesh;
    g.indexCount = static_cast<int>(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    g.indexType = uploadMesh(*mesh, GL_STATIC_DRAW);
    g.bytes = meshBytes(*mesh, g.indexType);
    _gpuBytes += g.bytes;
    const GLsizei vs = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    // The packed format requires four components. The normalise flag turns 511 back into 1.0.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, vs,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_HALF_FLOAT, GL_FALSE, vs,
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, vs,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    // Five vec4 attributes hold the per-instance data. They are only enabled here; bindInstances
    // must set their pointers before each draw.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &_meshes.emplace(mesh->id, g).first->second;
}

// Returns the GL texture for an image and uploads it if needed. A null or empty image, or a
// channel count other than 1 or 4, yields the white texture, so callers can bind the result
// without a test. An upload also changes what is bound on the active unit, and therefore callers
// bind the result themselves.
unsigned GlRenderer::texture(const BitmapPtr& image) {
    const bool alphaOnly = image && image->channels == 1;
    if (!image || image->width <= 0 || image->height <= 0 || (image->channels != 4 && !alphaOnly)) {
        return _whiteTexture;
    }
    auto it = _textures.find(image->id);
    // A copied image carries its original's id: the owner check tells them apart.
    if (it != _textures.end() && it->second.revision == image->revision &&
        it->second.owner.lock().get() == image.get()) {
        return it->second.texture;
    }
    const Pixels pixels = image->GetPixels();
    // GL would read past the end of a buffer that is too short, so such an image is drawn white.
    if (pixels->size() < image->ByteSize()) return _whiteTexture;
    GpuTexture t;
    if (it != _textures.end()) {
        // An update keeps the texture's name and replaces its contents.
        t.texture = it->second.texture;
    } else {
        glGenTextures(1, &t.texture);
    }
    t.owner = image;
    t.revision = image->revision;
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // GL expects rows to start at multiples of four bytes by default. Rows here are tightly
    // packed, so a one-channel image 5 pixels wide would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An alpha-only image is a quarter of the memory; it reads as white with that alpha.
    const GLint internal = alphaOnly ? GL_R8 : GL_RGBA8;
    const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
    const GLint swizzle[4] = {alphaOnly ? GL_ONE : GL_RED, alphaOnly ? GL_ONE : GL_GREEN,
                              alphaOnly ? GL_ONE : GL_BLUE, alphaOnly ? GL_RED : GL_ALPHA};
    // Set on each upload, even for RGBA, because a reused name may still carry the swizzle of an
    // alpha-only image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, image->width, image->height, 0, format, GL_UNSIGNED_BYTE,
                 pixels->data());
    // The levels below are made on the CPU, not by glGenerateMipmap (see Mipmaps.h); a picture
    // painted ahead comes with them.
    const MipLevels ready = image->painting ? image->painting->Levels() : nullptr;
    const std::vector<MipLevel> made =
        ready ? std::vector<MipLevel>{}
              : MipChain(pixels->data(), image->width, image->height, image->channels);
    // Level 0 is uploaded above, so the increment before use puts the first entry of the chain at
    // level 1.
    int level = 0;
    for (const MipLevel& m : ready ? *ready : made) {
        glTexImage2D(GL_TEXTURE_2D, ++level, internal, m.width, m.height, 0, format, GL_UNSIGNED_BYTE,
                     m.pixels.data());
    }
    // Nothing on the CPU reads a painted image once it is here, and another context can paint it again.
    if (image->painting) image->painting->Forget();
    // Each level has a quarter of the pixels of the one above, and 1 + 1/4 + 1/16 and so on tends
    // to 4/3. A 256x256 RGBA image of 262144 bytes counts as 349525.
    t.bytes = image->ByteSize() * 4 / 3;  // the levels below add a third
    // it still refers to the old entry here; its size must come off before the entry is
    // overwritten below.
    if (it != _textures.end()) _gpuBytes -= it->second.bytes;
    _gpuBytes += t.bytes;
    _textures[image->id] = t;
    return t.texture;
}

// The caches hold weak references, so an entry does not keep its mesh or image alive; an expired
// owner shows that the GL copy can go.
void GlRenderer::purgeCaches() {
    // Buffers of meshes and images nobody holds any more go away; checked every so often.
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            _gpuBytes -= it->second.bytes;
            // erase returns the next entry, which is why the loop advances only in the other
            // branch.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            _gpuBytes -= it->second.bytes;
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs at the start of a frame on the drawing thread, before anything has been uploaded for it.
void GlRenderer::purgeForLowMemory() {
    purgeCaches();
    _ui = {};
    _billboards = {};
    // The instance buffer grows back to what a frame needs.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    // Must follow the storage to zero, or uploadInstances would take the old size for granted and
    // allocate all of it again.
    _instanceCapacity = 0;
    log::Info("render: dropped what nothing draws; {} KiB of buffers and textures kept",
              _gpuBytes.load() / 1024);
}

// Puts both instance lists in one buffer, the main ones first and the shadow ones right behind. It
// must run after the queue is built and before any mesh is drawn.
void GlRenderer::uploadInstances() {
    const std::size_t main = _queue.instances.size() * sizeof(InstanceData);
    const std::size_t shadow = _queue.shadowInstances.size() * sizeof(InstanceData);
    const std::size_t total = main + shadow;
    // Where the shadow instances start, in bytes; drawShadows passes it to bindInstances.
    _shadowInstanceBase = main;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    if (total > _instanceCapacity) {
        // Grows with half as much again in reserve, and to 64 KiB at least: 100000 bytes needed
        // gives 150000, while 100 bytes gives 65536.
        _instanceCapacity = std::max<std::size_t>(total * 3 / 2, 64 * 1024);
    }
    // Orphan the old storage so the driver never waits on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (main) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(main), _queue.instances.data());
    if (shadow) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(main), static_cast<GLsizeiptr>(shadow),
                        _queue.shadowInstances.data());
    }
}

// ES 3.0 draws have no "first instance" argument, so the start is moved by pointing the attributes
// further into the buffer. The pointers are stored in the bound vertex array, so bind the mesh's
// array before this call.
void GlRenderer::bindInstances(std::size_t firstInstance, std::size_t byteBase) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const GLsizei stride = sizeof(InstanceData);
    const std::size_t base = byteBase + firstInstance * sizeof(InstanceData);
    // Attributes 4 to 8 take consecutive vec4s of InstanceData; attribute 6, for example, starts
    // 32 bytes into each instance.
    for (GLuint i = 0; i < 5; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    }
}

// Gathers the light's values for the frame. A null light still gives usable colours and fog from
// the defaults, but its shadow strength is 0 and the shadow pass is skipped.
GlRenderer::Light GlRenderer::readLight(const DirectionalLight* l) const {
    DirectionalLight defaults;  // not attached: only its tuning values are read
    const DirectionalLight& s = l ? *l : defaults;
    Light out;
    const float len = glm::length(s.direction);
    // direction is the way the light travels and shaders want the way towards it, hence the minus.
    // A direction of almost no length cannot be normalised and counts as light from straight
    // above.
    out.toLight = len > 1e-6f ? -s.direction / len : glm::vec3(0, 1, 0);
    out.color = s.color * s.intensity;
    out.sky = s.skyAmbient;
    out.ground = s.groundAmbient;
    out.fog = s.fogColor;
    out.fogRange = {s.fogStart, s.fogEnd};
    out.shadowStrength = l ? s.shadowStrength : 0.0f;
    out.shadowDistance = s.shadowDistance;
    out.shadowCentre = s.shadowCentre;
    out.shadowRadius = s.shadowRadius;
    return out;
}

// Builds the light's orthographic view: around a fixed centre when the light gives a radius, else
// around what the camera sees. The map size must be above 0, as the texel size is divided by it.
glm::mat4 GlRenderer::shadowMatrixFor(const Light& light, const Camera& cam, float aspect) {
    glm::vec3 centre = light.shadowCentre;
    float radius = light.shadowRadius;
    if (radius <= 0.0f) {
        // Fit a sphere round the near part of the view; a sphere keeps the map steady as the camera turns.
        const float farD = std::min(cam.farClip, light.shadowDistance);
        // The projection ends at the shadow distance instead of the far plane, so the map's texels
        // are not spread over distant ground.
        const glm::mat4 proj = glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClip, farD);
        const glm::mat4 inv = glm::inverse(proj * cam.ViewMatrix());
        glm::vec3 corners[8];
        glm::vec3 sum(0.0f);
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the sides of the clip cube: i = 5 is (1, -1, 1). The
            // inverse matrix takes that corner back to the world once it is divided by w.
            glm::vec4 p =
                inv * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
            corners[i] = glm::vec3(p) / p.w;
            sum += corners[i];
        }
        // The average of the corners is the centre, and the farthest corner sets the radius, so
        // the sphere holds the whole slice of the view.
        centre = sum / 8.0f;
        radius = 0.0f;
        for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    }
    const glm::vec3 dir = -light.toLight;
    // lookAt breaks down when the up vector is parallel to the view direction, so a light from
    // nearly straight above or below uses z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 60.0f;  // casters behind the sphere (tall stands) still cast
    glm::mat4 view = glm::lookAt(centre - dir * back, centre, up);
    // Snap to whole texels so edges do not crawl when the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(_settings.shadowMapSize);
    // The size of one shadow texel in world units: a radius of 20 on a 2048 map gives 40 / 2048,
    // about 0.02. Render derives the normal offset from it.
    _shadowTexelWorld = texel;
    // The world origin serves as a fixed reference. With a texel of 0.02, an origin at x = 1.037
    // snaps to 51 * 0.02 = 1.02, and the view moves by -0.017, so map texels keep covering the
    // same places in the world.
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // With a radius of 20 the eye is 80 from the centre, the sphere spans depths 60 to 100 and the
    // far plane is at 120.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius * 2.0f);
    return proj * view;
}

// Fills the depth map from the light. It changes the framebuffer, viewport, winding and culling,
// and Render sets these again before the main pass.
void GlRenderer::drawShadows(const glm::mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _settings.shadowMapSize, _settings.shadowMapSize);
    // A clear obeys the depth mask, so writes must be on before it or last frame's depths would
    // remain.
    glDepthMask(GL_TRUE);
    inDriver([&] { glClear(GL_DEPTH_BUFFER_BIT); });
    // The light's view is not mirrored: front faces wind counter-clockwise. Closed meshes need only
    // their faces towards the light in the map.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // Pushes stored depths slightly away from the light so that a lit surface does not shadow
    // itself through rounding. It is switched off at the end, as it would shift the depths of the
    // main pass too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(uniform(_shadowProgram, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const DrawBatch& b : _queue.shadow) {
        if (b.cullBackFaces)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Fetched before the vertex array is bound, because a first upload binds and unbinds
        // arrays of its own.
        GpuMesh* g = gpuMesh(b.mesh);
        glBindVertexArray(g->vao);
        bindInstances(b.first, _shadowInstanceBase);
        inDriver([&] {
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr,
                                    static_cast<GLsizei>(b.count));
        });
        draw(g->indexCount / 3 * static_cast<int>(b.count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws batches with the mesh program, which must be in use with its per-frame uniforms set.
// Blending and depth writes are the caller's business; transparent only decides whether the blend
// function is chosen here.
void GlRenderer::drawBatches(const std::vector<DrawBatch>& batches, bool transparent) {
    const unsigned p = _meshProgram;
    const Material* last = nullptr;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // Material state is sent only when the material differs from the previous batch's, so
        // neighbouring batches with the same one cost just their draw. last starts null, so the
        // first batch sets everything.
        if (&m != last) {
            last = &m;
            glUniform4fv(uniform(p, "uColor"), 1, glm::value_ptr(m.color));
            glUniform3fv(uniform(p, "uEmission"), 1, glm::value_ptr(m.emission));
            glUniform1f(uniform(p, "uLit"), m.lit ? 1.0f : 0.0f);
            glUniform1f(uniform(p, "uSpecular"), m.specular);
            glUniform1f(uniform(p, "uRim"), m.rim);
            // Turned off for every material while the frame has no shadow pass, since the map then
            // holds nothing current.
            glUniform1f(uniform(p, "uReceiveShadows"), m.receiveShadows && _shadowsOn ? 1.0f : 0.0f);
            glUniform2fv(uniform(p, "uUvScale"), 1, glm::value_ptr(m.uvScale));
            glUniform1f(uniform(p, "uUseTexture"), m.texture ? 1.0f : 0.0f);
            glUniform1f(uniform(p, "uAlphaCutoff"), m.alphaCutoff);
            glActiveTexture(GL_TEXTURE0);
            // A material without an image gets the white texture, so the sampler has something
            // complete to read.
            glBindTexture(GL_TEXTURE_2D, texture(m.texture));
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            if (transparent) {
                // Additive keeps all of what is behind and adds to it; the other mode covers it in
                // proportion to alpha.
                if (m.blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        GpuMesh* g = gpuMesh(b.mesh);
        glBindVertexArray(g->vao);
        // Base 0, because the main instances lie at the front of the shared buffer.
        bindInstances(b.first, 0);
        inDriver([&] {
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, g->indexType, nullptr,
                                    static_cast<GLsizei>(b.count));
        });
        draw(g->indexCount / 3 * static_cast<int>(b.count));
    }
}

// Drawn after the opaque meshes, so the depth test drops the sky wherever a mesh already covers
// it.
void GlRenderer::drawSky(const Camera& cam, const glm::mat4& viewProj) {
    glUseProgram(_skyProgram);
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(uniform(_skyProgram, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(uniform(_skyProgram, "uHorizon"), 1, glm::value_ptr(glm::vec3(cam.clearColor)));
    glUniform3fv(uniform(_skyProgram, "uZenith"), 1, glm::value_ptr(cam.zenithColor));
    glUniform3fv(uniform(_skyProgram, "uCameraPos"), 1, glm::value_ptr(_cameraPos));
    glDisable(GL_CULL_FACE);
    // Depth writes remain off on return; the passes that follow in Render set the mask themselves.
    glDepthMask(GL_FALSE);
    // The buffer is cleared to the far depth, and GL_LESS would reject a fragment lying exactly
    // there. The usual test comes back at the end.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_emptyVao);
    inDriver([&] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    draw(1);
    glDepthFunc(GL_LESS);
}

// Expects blending on and depth writes off, as Render sets them. All sprites go up in one upload
// and are drawn in at most two calls, one for each blend mode.
void GlRenderer::drawBillboards(const BillboardList& list, const Camera& cam, const glm::mat4& viewProj) {
    if (list.items.empty()) return;
    // Blended ones far to near, then all additive ones (order does not matter for those).
    std::vector<const BillboardList::Billboard*> order;
    order.reserve(list.items.size());
    // Pointers are sorted so that the list itself keeps its order and no sprite is moved.
    for (const auto& b : list.items) order.push_back(&b);
    const glm::vec3 eye = _cameraPos;
    std::sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
        // When the modes differ, a goes first exactly if b is the additive one, which puts all
        // blended sprites in front.
        if (a->additive != b->additive) return b->additive;
        // Squared distances order the same way as distances and need no square root.
        return glm::dot(a->position - eye, a->position - eye) >
               glm::dot(b->position - eye, b->position - eye);
    });
    _billboards.clear();
    // The list's size stands for "no additive sprite"; the second range is then empty and is
    // skipped.
    std::size_t firstAdditive = order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto* b = order[i];
        if (b->additive && firstAdditive == order.size()) firstAdditive = i;
        // Rotation goes over in radians and the shape as a float, sharing one attribute.
        _billboards.push_back({glm::vec4(b->position, b->size), b->color,
                               glm::vec2(glm::radians(b->rotationDeg), static_cast<float>(b->shape))});
    }
    glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_billboards.size() * sizeof(BillboardInstance)),
                 _billboards.data(), GL_STREAM_DRAW);
    glUseProgram(_billboardProgram);
    glUniformMatrix4fv(uniform(_billboardProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uniform(_billboardProgram, "uCamRight"), 1, glm::value_ptr(cam.GetTransform().Right()));
    glUniform3fv(uniform(_billboardProgram, "uCamUp"), 1, glm::value_ptr(cam.GetTransform().Up()));
    glBindVertexArray(_billboardVao);
    glDisable(GL_CULL_FACE);
    // Draws the instances from `from` up to but not including `to`. Like bindInstances, it moves
    // the start by changing pointers in the bound vertex array.
    auto drawRange = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        const GLsizei bs = sizeof(BillboardInstance);
        const std::size_t base = from * sizeof(BillboardInstance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, bs,
                              reinterpret_cast<void*>(base + offsetof(BillboardInstance, posSize)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bs,
                              reinterpret_cast<void*>(base + offsetof(BillboardInstance, color)));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, bs,
                              reinterpret_cast<void*>(base + offsetof(BillboardInstance, rotShape)));
        inDriver([&] { glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(to - from)); });
        draw(static_cast<int>(2 * (to - from)));
    };
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With three blended and two additive sprites firstAdditive is 3, so the ranges are 0 to 3 and
    // 3 to 5.
    drawRange(0, firstAdditive);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawRange(firstAdditive, order.size());
}

// Draws the vertices collected so far in one call. The UI program and vertex array must be bound.
// The slot table is left as it is; whoever starts a new batch resets it.
void GlRenderer::flushUi() {
    if (_ui.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ui.size() * sizeof(UiVertex)), _ui.data(),
                 GL_STREAM_DRAW);
    // All slots are bound, because textures uploaded while the batch was filling may have changed
    // the bindings. Free slots get the white texture so that every sampler has a valid one.
    for (int i = 0; i < kUiTextureSlots; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, _uiSlots[i] ? _uiSlots[i] : _whiteTexture);
    }
    // Back to unit 0, where the other passes expect to bind their textures.
    glActiveTexture(GL_TEXTURE0);
    inDriver([&] { glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_ui.size())); });
    draw(static_cast<int>(_ui.size() / 3));
    // Keeps the capacity, so the next batch fills without allocating.
    _ui.clear();
}

// The slot of `tex` in the batch being filled; a full batch is drawn first and starts over.
float GlRenderer::uiSlot(unsigned tex) {
    // Slots fill from the front and 0 marks a free one, as GL never hands out 0 as a texture name.
    // Reaching a free slot therefore proves that tex is not in the batch.
    for (int i = 0; i < kUiTextureSlots; ++i) {
        if (_uiSlots[i] == tex) return static_cast<float>(i);
        if (_uiSlots[i] == 0) {
            _uiSlots[i] = tex;
            return static_cast<float>(i);
        }
    }
    // Vertices already collected name their texture by slot, so they must be drawn before the
    // slots change hands. This also keeps the list's order: with A, B, C and D in place, E draws
    // those first and then takes slot 0.
    flushUi();
    for (unsigned& slot : _uiSlots) slot = 0;
    _uiSlots[0] = tex;
    return 0.0f;
}

// Turns a list into textured triangles in list order, splitting batches only when the texture
// slots run out. Called once for the UI and once for the overlay, each time starting with an empty
// slot table.
void GlRenderer::drawList2D(const DrawList2D& list, const glm::ivec2& size) {
    if (list.items.empty()) return;
    const Font* font = Font::Shared();
    // Without a font flat quads sample the white texture, and text items are skipped further down.
    const unsigned atlas = font ? texture(font->Atlas()) : _whiteTexture;
    const glm::vec2 whiteUv = font ? font->WhiteUv() : glm::vec2(0.5f);
    glUseProgram(_uiProgram);
    glUniform2f(uniform(_uiProgram, "uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    static const char* const kSlotNames[kUiTextureSlots] = {"uTexture0", "uTexture1", "uTexture2",
                                                            "uTexture3"};
    // The units go to the shader's samplers, and the clamping sampler keeps the edges of an image
    // from blending with its opposite side.
    for (int i = 0; i < kUiTextureSlots; ++i) {
        glUniform1i(uniform(_uiProgram, kSlotNames[i]), i);
        glBindSampler(static_cast<GLuint>(i), _clampSampler);
    }
    for (unsigned& slot : _uiSlots) slot = 0;
    glBindVertexArray(_uiVao);
    auto quad = [&](glm::vec2 p[4], glm::vec2 uv[4], const glm::vec4& c, const glm::vec4& o,
                    const glm::vec4& prm) {
        // Corners run round the quad from the top left, and both triangles share the diagonal from
        // 0 to 2.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) _ui.push_back({p[i], uv[i], c, o, prm});
    };
    for (const auto& item : list.items) {
        if (!item.isText) {
            const auto& q = item.quad;
            // The slot is asked for before any vertex is added, since the call may flush the
            // batch. Flat quads use the atlas, so panels and text around them share a draw.
            const float slot = uiSlot(q.image ? texture(q.image) : atlas);
            glm::vec2 p[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
            if (q.rotationDeg != 0.0f) {
                const glm::vec2 c = 0.5f * (q.min + q.max);
                // y points down on the screen, so a positive angle turns clockwise: at 90 degrees
                // an offset of (1, 0) becomes (0, 1), from right to below.
                const float a = glm::radians(q.rotationDeg), cs = std::cos(a), sn = std::sin(a);
                for (auto& v : p) {
                    const glm::vec2 d = v - c;
                    v = c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
                }
            }
            glm::vec2 uv[4];
            if (q.image) {
                uv[0] = {q.uv.x, q.uv.y};
                uv[1] = {q.uv.z, q.uv.y};
                uv[2] = {q.uv.z, q.uv.w};
                uv[3] = {q.uv.x, q.uv.w};
            } else {
                // All four corners read the same white texel, which leaves the quad's own colour.
                for (auto& u : uv) u = whiteUv;
            }
            // The first parameter is 0 for quads and 1 for text; the two edge values have a use
            // for text alone. The last one is the texture slot.
            quad(p, uv, q.color, q.color, glm::vec4(0.0f, 0.0f, 0.0f, slot));
            continue;
        }
        if (!font) continue;
        const auto& t = item.text;
        const float atlasSlot = uiSlot(atlas);
        const float edge = font->SdfEdge();
        // Baked pixels per screen pixel: text of size 20 gives 40 / 20 = 2. The lower bound keeps
        // a size of 0 from dividing by zero.
        const float scale = font->BakeSize() / std::max(t.pixelSize, 1.0f);
        // Moves the edge outwards by the outline's width in field units. At size 20 an outline of
        // 2 is 4 baked pixels of 18 / 255 each, so the edge goes from 0.588 to about 0.306. The
        // floor of 0.04 stays above 0, the value far outside a glyph.
        const float outlineEdge =
            t.outline > 0.0f ? std::max(0.04f, edge - t.outline * scale * font->SdfUnitsPerPixel()) : edge;
        // Without an outline both colours are the same, so no other colour can show along the
        // glyph's edge.
        const glm::vec4 outlineColor = t.outline > 0.0f ? t.outlineColor : t.color;
        const glm::vec4 params(1.0f, edge, outlineEdge, atlasSlot);
        // Outlines grow past the glyph box; pad the quads so they are not clipped.
        font->Layout(t, [&](const Font::PlacedGlyph& g) {
            glm::vec2 p[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
            glm::vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
            quad(p, uv, t.color, outlineColor, params);
        });
    }
    // Draws what is left, so nothing passes into the next list with its slots reset.
    flushUi();
    // A sampler left on unit 1 would override the shadow texture's comparison mode there in the
    // next frame.
    for (int i = 0; i < kUiTextureSlots; ++i) glBindSampler(static_cast<GLuint>(i), 0);
}

// Draws the engine's frame and leaves it in the window's back buffer; swapping is up to the
// caller. The producers' lists are emptied on every path, including the early return.
void GlRenderer::Render(core::Engine& engine, const glm::ivec2& drawableSize) {
    const auto t0 = std::chrono::steady_clock::now();
    _stats = RenderStats{};
    auto& frame = engine.Service<FrameDrawing>();
    frame.drawableSize = drawableSize;
    // A window without area would also break the aspect ratio below. The lists are dropped so that
    // they do not pile up until drawing works again.
    if (drawableSize.x <= 0 || drawableSize.y <= 0 || !ensureTargets(drawableSize)) {
        frame.Clear();
        return;
    }
    // exchange reads and clears the flag in one step: a request purges once, and one that arrives
    // later waits for the next frame.
    if (_lowMemoryPurge.exchange(false)) {
        purgeForLowMemory();
    } else if (++_frame % 120 == 0) {
        // Every 120th frame is often enough to free what has gone and spares the walk through both
        // caches in the others.
        purgeCaches();
    }

    // With multisampling the frame goes to the sampled target first; otherwise straight to the
    // resolve target, which then has a depth buffer.
    const unsigned target = _msaaFbo ? _msaaFbo : _resolveFbo;
    Camera* cam = Camera::Main();
    const float aspect = static_cast<float>(drawableSize.x) / static_cast<float>(drawableSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    // State is set in full because the last frame ended with depth testing off, and because clears
    // obey the scissor test and the depth mask.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const glm::vec4 clear = cam ? cam->clearColor : glm::vec4(0.1f, 0.12f, 0.16f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    inDriver([&] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });

    // Without a camera the frame is just the clear colour with the UI and the overlay on top.
    if (cam) {
        auto& world = engine.Service<RenderWorld>();
        world.smoothMotion = true;
        world.PrepareDraw(engine.Time().fixedStepFraction);
        const glm::mat4 view = cam->ViewMatrix();
        const glm::mat4 viewProj = cam->ProjectionMatrix(aspect) * view;
        _cameraPos = cam->GetTransform().Position();
        _light = readLight(world.MainLight());
        // Both have to hold: shadowMatrixFor divides by the map size, and a strength of 0 would
        // make the pass wasted work.
        _shadowsOn = _light.shadowStrength > 0.0f && _settings.shadowMapSize > 0;
        glm::mat4 lightViewProj(1.0f);
        if (_shadowsOn) lightViewProj = shadowMatrixFor(_light, *cam, aspect);
        // Sorts what is visible into the opaque, transparent and shadow batches. Their `first`
        // values index the instance lists that uploadInstances sends next, so the queue must not
        // change between the two.
        _queue.Build(world.Renderers(), viewProj, _cameraPos, _shadowsOn, &lightViewProj);
        _stats.culled = _queue.culled;
        _stats.shadowCulled = _queue.shadowCulled;
        _stats.batches = static_cast<int>(_queue.opaque.size() + _queue.transparent.size());
        _stats.instances = static_cast<int>(_queue.instances.size());
        uploadInstances();

        if (_shadowsOn) {
            drawShadows(lightViewProj);
            // The shadow pass left its own framebuffer and viewport set.
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, drawableSize.x, drawableSize.y);
        }
        // Depth 0..1 and texture space 0..1 from clip space.
        const glm::mat4 bias =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        // Halving and then adding a half maps clip coordinates to the range of a texture: -1 goes
        // to 0, 0 to 0.5 and 1 to 1.
        _shadowMatrix = bias * lightViewProj;

        // The view mirrors z, which flips the screen winding of every triangle.
        glFrontFace(glm::determinant(view) < 0.0f ? GL_CW : GL_CCW);
        glCullFace(GL_BACK);
        const unsigned p = _meshProgram;
        glUseProgram(p);
        glUniformMatrix4fv(uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(uniform(p, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(_shadowMatrix));
        // One and a half shadow texels in world units, so the offset follows the map's resolution:
        // half the map size doubles it.
        glUniform1f(uniform(p, "uNormalOffset"), _shadowsOn ? _shadowTexelWorld * 1.5f : 0.0f);
        glUniform3fv(uniform(p, "uToLight"), 1, glm::value_ptr(_light.toLight));
        glUniform3fv(uniform(p, "uLightColor"), 1, glm::value_ptr(_light.color));
        glUniform3fv(uniform(p, "uSkyAmbient"), 1, glm::value_ptr(_light.sky));
        glUniform3fv(uniform(p, "uGroundAmbient"), 1, glm::value_ptr(_light.ground));
        glUniform1f(uniform(p, "uShadowStrength"), _light.shadowStrength);
        // The shadow map is never smaller than 1x1, and the same limit here avoids a division by
        // 0.
        const float texel = 1.0f / static_cast<float>(std::max(1, _settings.shadowMapSize));
        glUniform2f(uniform(p, "uShadowTexel"), texel, texel);
        glUniform3fv(uniform(p, "uCameraPos"), 1, glm::value_ptr(_cameraPos));
        glUniform3fv(uniform(p, "uFogColor"), 1, glm::value_ptr(_light.fog));
        glUniform2fv(uniform(p, "uFogRange"), 1, glm::value_ptr(_light.fogRange));
        glUniform1i(uniform(p, "uTexture"), 0);
        glUniform1i(uniform(p, "uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        // Unit 1 gets no sampler object, so the comparison settings of the shadow texture itself
        // apply.
        glBindTexture(GL_TEXTURE_2D, _shadowTex);
        glBindSampler(0, _repeatSampler);

        drawBatches(_queue.opaque, false);
        if (cam->gradientSky) drawSky(*cam, viewProj);
        if (!_queue.transparent.empty()) {
            // The sky may have switched programs. The mesh uniforms need no repeat, since they are
            // stored with the program.
            glUseProgram(p);
            glEnable(GL_BLEND);
            // Transparent surfaces are tested against depth but do not write it, so one does not
            // cut out another behind it.
            glDepthMask(GL_FALSE);
            drawBatches(_queue.transparent, true);
            glDepthMask(GL_TRUE);
        }
        // Ends the repeating sampler before passes that bring their own.
        glBindSampler(0, 0);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawBillboards(frame.billboards, *cam, viewProj);
        glDepthMask(GL_TRUE);
    }

    // Screen space: no depth, straight alpha blending, in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: half-transparent over opaque
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawList2D(frame.ui, drawableSize);
    // After the UI, so the overlay's labels lie on top of it.
    drawList2D(frame.overlay, drawableSize);
    glDisable(GL_BLEND);
    frame.Clear();

    // Submission ends here: the resolve and the copy to the window are the GPU's work (a software
    // rasteriser would wait for the whole frame inside them).
    _stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Held at 0, since the two times are measured separately and their difference could come out
    // slightly negative.
    _stats.cpuMilliseconds = std::max(0.0, _stats.submitMilliseconds - _stats.driverMilliseconds);
    const glm::ivec2 sz = drawableSize;
    if (_shadowsOn) {
        // The shadow map is spent once the frame is drawn.
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    if (_msaaFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
        // _resolveFbo is 0 when no frame is kept, and 0 is the window, so the same blit resolves
        // to either.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, sz.x, sz.y, 0, 0, sz.x, sz.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (!_resolveFbo && glGetError() == GL_INVALID_OPERATION) {
            // The window refuses the multisampled blit (allowed to): from now on resolve via a copy.
            log::Info("render: the window takes no multisampled blit; resolving through a copy");
            // With this set, ensureTargets makes a resolve target after later size changes too,
            // and the refused blit is not tried again.
            _settings.keepFrame = true;
            // Made at once so that this frame is still shown: the blit is repeated into it and the
            // copy below takes it to the window.
            makeResolveTarget(sz, false);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
            glBlitFramebuffer(0, 0, sz.x, sz.y, 0, 0, sz.x, sz.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // Samples and depth are not needed after the resolve; a tiled GPU then never writes them out.
        const GLenum spent[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, spent);
    }
    // Skipped when the samples were resolved into the window directly, as the picture is there
    // already.
    if (_resolveFbo) {
        if (_resolveDepth) {
            const GLenum depth = GL_DEPTH_ATTACHMENT;
            glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
        }
        // Shown by a full-screen draw rather than a blit: a software rasteriser compiles its blit
        // program anew on every start (60 to 100 ms), while this program comes from its cache.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, sz.x, sz.y);
        // The UI passes and the sky leave various states behind; the copy must write every pixel
        // as it is.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(_copyProgram);
        glUniform1i(uniform(_copyProgram, "uFrame"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _resolveColor);
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set for direct resolves as well, so ReadPixels also has to ask for a resolve target.
    _hasFrame = true;

    // Shared by all renderers and reset by none: the first error is logged, and one that returns
    // in each frame does not flood the log. glGetError still runs every time, which clears the
    // pending error.
    static bool reported = false;
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && !reported) {
        reported = true;
        log::Error("render: GL error 0x{:x} during a frame", static_cast<unsigned>(err));
    }
}

// Copies the last frame out as RGBA. It needs a kept picture, so it returns false before the first
// frame, after the targets were rebuilt, and when frames resolve straight into the window.
bool GlRenderer::ReadPixels(Bitmap& out) {
    if (!_hasFrame || !_resolveFbo) return false;
    const glm::ivec2 s = _targetSize;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(s.x * s.y * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    // Rows are packed without gaps, to match the size of raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = s.x;
    out.height = s.y;
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(s.x * 4);
    // GL rows run bottom to top.
    for (int y = 0; y < s.y; ++y) {
        // Flips the picture so that row 0 is the top: at a height of 3, output row 0 comes from GL
        // row 2 and row 2 from GL row 0.
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s.y - 1 - y) * row),
                    row, out.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    // Every fourth byte from index 3 is an alpha. Forcing it to 255 makes the image opaque
    // whatever blending left in the target.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace engine::render
