#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/RebuildableCaches.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class Camera;
class DirectionalLight;
struct DrawList2D;
struct BillboardList;

// The OpenGL ES 3.0 renderer. Frame: shadow map for the sun, opaque batches, sky, transparent
// batches, billboards, then the UI and overlay lists, into a multisampled target resolved straight
// into the window (or, when frames are kept for reading back, into a copy that is then shown).
class GlRenderer : public Renderer {
public:
    explicit GlRenderer(const RendererSettings& settings);
    ~GlRenderer() override;
    bool Init(std::string* error);

    void Render(core::Engine& engine, const glm::ivec2& drawableSize) override;
    bool ReadPixels(Bitmap& out) override;
    void SetTargets(int msaaSamples, int shadowMapSize) override;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        unsigned indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
        std::uint32_t revision = 0;
        std::weak_ptr<const Mesh> owner;
        std::size_t bytes = 0;
    };
    struct GpuTexture {
        unsigned texture = 0;
        std::uint32_t revision = 0;
        std::weak_ptr<const Bitmap> owner;
        std::size_t bytes = 0;
    };
    struct Light {
        glm::vec3 toLight, color, sky, ground, fog;
        glm::vec2 fogRange;
        float shadowStrength, shadowDistance;
        glm::vec3 shadowCentre;
        float shadowRadius;
    };
    struct UiVertex {
        glm::vec2 pos, uv;
        glm::vec4 color, outline, params;
    };

    void sizeShadowMap();
    bool ensureTargets(const glm::ivec2& size);
    bool makeResolveTarget(const glm::ivec2& size, bool withDepth);
    void addResolveDepth(const glm::ivec2& size);
    void releaseTargets();
    GpuMesh* gpuMesh(const MeshPtr& mesh);
    unsigned texture(const BitmapPtr& image);
    void purgeCaches();
    // Low memory: what nothing draws any more goes at once, and the scratch lists shrink.
    void purgeForLowMemory();
    void uploadInstances();
    void bindInstances(std::size_t firstInstance, std::size_t byteBase);
    Light readLight(const DirectionalLight* l) const;
    glm::mat4 shadowMatrixFor(const Light& light, const Camera& cam, float aspect);
    void drawShadows(const glm::mat4& lightViewProj);
    void drawBatches(const std::vector<DrawBatch>& batches, bool transparent);
    void drawSky(const Camera& cam, const glm::mat4& viewProj);
    void drawBillboards(const BillboardList& list, const Camera& cam, const glm::mat4& viewProj);
    void drawList2D(const DrawList2D& list, const glm::ivec2& size);
    void flushUi();
    float uiSlot(unsigned tex);
    // Runs a GL call that may do the driver's heavy lifting (a software rasteriser shades vertices
    // and waits for its threads inside draws and clears) and books its time apart.
    template <class F>
    void inDriver(F call) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        _stats.driverMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    void draw(int triangles) {
        ++_stats.drawCalls;
        _stats.triangles += triangles;
    }

    RendererSettings _settings;
    RenderQueue _queue;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    int _frame = 0;
    // Buffers and textures held, read by the low-memory list from any thread.
    std::atomic<std::size_t> _gpuBytes{0};
    // Asked for from any thread (the system's low-memory warning), done at the start of a frame.
    std::atomic<bool> _lowMemoryPurge{false};
    core::RebuildableCaches::Registration _cacheEntry;

    unsigned _meshProgram = 0, _shadowProgram = 0, _skyProgram = 0, _billboardProgram = 0, _uiProgram = 0,
             _copyProgram = 0;
    std::unordered_map<std::string, int> _uniforms;  // "program:name" -> location
    int uniform(unsigned program, const char* name);

    unsigned _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    std::size_t _shadowInstanceBase = 0;  // byte offset of the shadow instances in the buffer

    unsigned _shadowFbo = 0, _shadowTex = 0;
    unsigned _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    unsigned _resolveFbo = 0, _resolveColor = 0, _resolveDepth = 0;
    glm::ivec2 _targetSize{0};
    bool _targetsReady = false;
    int _samples = 0;
    bool _hasFrame = false;

    unsigned _emptyVao = 0;
    unsigned _billboardVao = 0, _billboardCornerVbo = 0, _billboardVbo = 0;
    unsigned _uiVao = 0, _uiVbo = 0;
    unsigned _repeatSampler = 0, _clampSampler = 0;
    unsigned _whiteTexture = 0;
    std::vector<UiVertex> _ui;
    // Textures of the UI batch being filled, one per unit; 0: free.
    static constexpr int kUiTextureSlots = 4;
    unsigned _uiSlots[kUiTextureSlots] = {};
    struct BillboardInstance {
        glm::vec4 posSize, color;
        glm::vec2 rotShape;
    };
    std::vector<BillboardInstance> _billboards;

    glm::mat4 _shadowMatrix{1.0f};
    float _shadowTexelWorld = 0.0f;
    glm::vec3 _cameraPos{0.0f};
    Light _light{};
    bool _shadowsOn = false;
};

}  // namespace engine::render
