// The yardstick for the first frame: the least a game can do to draw a frame like the game's first
// one. The same window and context as the game, the game's own shader programs (loaded from the
// driver's binaries kept in DIR/programs after the first run, as the game keeps its own), a shadow
// map and MSAA targets of the given sizes, and the given number of triangles in the given number of
// draw calls: a shadow pass, a lit pass into the MSAA target, the sky, a resolve to the window and
// one swap. Prints on the steady clock when its set-up was done and when the frame was presented.
//
//   bare_frame DIR TRIANGLES DRAW_CALLS MSAA_SAMPLES SHADOW_MAP_SIZE
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/GlShaders.h"

namespace {

namespace sh = engine::render::shaders;

// CLOCK_MONOTONIC is one clock for the whole system, so the absolute readings printed at the end
// can be set against one taken in another process, such as a parent that noted when it launched
// this one.
double steady() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// From the driver's binary when it is there and still takes it, else compiled and kept.
GLuint program(const std::string& dir, int index, const char* vertex, const char* fragment) {
    // The file name carries only the index, not the shader text. Each program therefore needs its
    // own number, and an edited shader needs the kept file removed before it is compiled again.
    const std::string file = dir + "/programs/" + std::to_string(index) + ".bin";
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A kept file is the driver's format code followed by the binary itself. A missing file reads
    // as no bytes and one written without a binary holds the code alone; both fail this test and
    // go on to the compile below.
    if (bytes.size() > sizeof(GLenum)) {
        GLenum format = 0;
        std::copy(bytes.begin(), bytes.begin() + sizeof format, reinterpret_cast<char*>(&format));
        GLuint p = glCreateProgram();
        glProgramBinary(p, format, bytes.data() + sizeof format,
                        static_cast<GLsizei>(bytes.size() - sizeof format));
        // A driver may refuse a binary, for instance after an update. That shows only in the link
        // status, so the refused program is deleted and the compile below overwrites the file.
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) return p;
        glDeleteProgram(p);
    }
    std::string error;
    GLuint p = sh::BuildProgram(vertex, fragment, &error, true);
    if (!p) {
        std::fprintf(stderr, "bare_frame: %s\n", error.c_str());
        std::exit(1);
    }
    GLint length = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
    std::vector<char> binary(static_cast<std::size_t>(std::max(length, 0)));
    GLenum format = 0;
    // With a length of 0 the driver offers no binary. Only the format code is then written, and
    // the next run compiles again.
    if (length > 0) glGetProgramBinary(p, length, nullptr, &format, binary.data());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&format), sizeof format);
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    return p;
}

// Peak resident memory, printed for the benchmark (from outside it would include the parent's).
void printPeak() {
    // VmHWM is a high-water mark, so reading it after everything has been torn down still gives
    // the peak of the run. If the file can't be opened or has no such line, -1 is printed.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (f && std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    if (f) std::fclose(f);
    std::printf("peak resident memory %ld KiB\n", kib);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: bare_frame DIR TRIANGLES DRAW_CALLS MSAA_SAMPLES SHADOW_MAP_SIZE\n");
        return 2;
    }
    const std::string dir = argv[1];
    // atoi gives 0 for text that is not a number, so the lower bounds also catch bad arguments.
    // Two triangles make one quad, three draws are one each for shadow, lit and sky, and a shadow
    // size of 0 leaves the shadow pass out.
    const int triangles = std::max(2, std::atoi(argv[2]));
    const int draws = std::max(3, std::atoi(argv[3]));
    const int samples = std::max(0, std::atoi(argv[4]));
    const int shadowSize = std::max(0, std::atoi(argv[5]));
    // The result is ignored because the folder is already there on later runs. Only the last level
    // is made, so DIR itself must exist.
    mkdir((dir + "/programs").c_str(), 0755);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_frame: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first. The window asks for no depth buffer, as depth is tested only in the off-screen
    // targets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_frame: %s\n", SDL_GetError());
        return 1;
    }
    // With an interval of 0 the swap doesn't wait for the display's refresh, which would otherwise
    // add a varying wait to the measured time.
    SDL_GL_SetSwapInterval(0);
    // Set-up ends here, with a current context. Programs, buffers and targets are made after it,
    // so their cost counts towards the frame.
    const double setup = steady();

    // The game's programs, all of them, as its renderer makes them before its first frame.
    const GLuint mesh = program(dir, 0, sh::kMeshVertex, sh::kMeshFragment);
    const GLuint shadow = program(dir, 1, sh::kShadowVertex, sh::kShadowFragment);
    const GLuint sky = program(dir, 2, sh::kSkyVertex, sh::kSkyFragment);
    // Nothing draws with these last three programs, so their names are dropped; they are made only
    // for the cost of loading or compiling them.
    program(dir, 3, sh::kBillboardVertex, sh::kBillboardFragment);
    program(dir, 4, sh::kUiVertex, sh::kUiFragment);
    program(dir, 5, sh::kCopyVertex, sh::kCopyFragment);

    // Triangles in a grid of quads over the screen, drawn a slice per call.
    const int passes = shadowSize > 0 ? 2 : 1;
    // One draw is set aside for the sky and the rest are split between the passes, as are the
    // triangles. For 20000 triangles in 101 draws with shadows: 2 passes, 50 calls each, and 20000
    // / 4 = 5000 quads that both passes draw.
    const int perPass = std::max(1, (draws - 1) / passes);
    const int quads = std::max(1, triangles / (2 * passes));
    // Adding 1 after the truncation keeps side * side above quads, so each quad gets a cell of its
    // own. 5000 quads give 70 + 1 = 71, or 5041 cells.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(quads))) + 1);
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            const float px = -1.0f + 2.0f * static_cast<float>(x) / static_cast<float>(side);
            const float py = -1.0f + 2.0f * static_cast<float>(y) / static_cast<float>(side);
            // Twelve floats per vertex, split 3, 3, 2 and 4 as the attribute offsets below expect.
            // Positions run from -1 to 1, which fills the view under the identity matrices used
            // later.
            const float v[] = {px, py, 0.0f, 0.0f, 0.0f, 1.0f, px, py, 0.3f, 0.6f, 0.3f, 1.0f};
            vertices.insert(vertices.end(), std::begin(v), std::end(v));
        }
    }
    for (int q = 0; q < quads; ++q) {
        const unsigned x = static_cast<unsigned>(q % side), y = static_cast<unsigned>((q / side) % side);
        // A row holds side + 1 vertices, one more than its cells. With side 71, quad 72 is cell
        // (1, 1): a = 73, b = 74, c = 145, d = 146.
        const unsigned a = y * static_cast<unsigned>(side + 1) + x, b = a + 1,
                       c = a + static_cast<unsigned>(side + 1), d = c + 1;
        const unsigned quad[] = {a, b, d, a, d, c};
        indices.insert(indices.end(), std::begin(quad), std::end(quad));
    }
    GLuint vao = 0, buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(3, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int offsets[] = {0, 3, 6, 8}, sizes[] = {3, 3, 2, 4};
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribPointer(
            static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offsets[a]) * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    const float instance[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, 1, 1, 1, 1, 1};
    // glVertexAttribPointer records whichever array buffer is bound at the call, so this bind must
    // come after the vertex attributes are set and before the instance ones.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ARRAY_BUFFER, sizeof instance, instance, GL_STATIC_DRAW);
    for (int a = 0; a < 5; ++a) {
        const GLuint at = static_cast<GLuint>(4 + a);
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, 20 * sizeof(float),
                              reinterpret_cast<const void*>(static_cast<std::size_t>(a) * 4 * sizeof(float)));
        // A divisor of 1 advances these attributes per instance. Without it each vertex would step
        // to a further record, and the buffer holds just one.
        glVertexAttribDivisor(at, 1);
    }

    GLuint shadowMap = 0, shadowFbo = 0;
    if (shadowSize > 0) {
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Only level 0 exists, and the default minifying filter expects mipmaps, which would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // In GL ES 3.0 a depth texture may be filtered linearly only with comparison switched on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    }
    GLuint color = 0, depth = 0, target = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Color and depth must have the same sample count, or the framebuffer is not complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float toLight[3] = {0.3f, 0.8f, 0.5f};
    // Dividing by 3 and multiplying back keeps whole triangles in each slice; indices left over
    // are not drawn. 30000 indices in 50 calls give 600 each, while 30 in 4 give 7, cut to 6.
    const GLsizei count = static_cast<GLsizei>(indices.size() / static_cast<std::size_t>(perPass) / 3 * 3);
    // Draws the grid with whatever program and framebuffer the caller has bound, so both passes
    // share it. The offset is in bytes: slice 2 of 600 indices starts at 2 * 600 * 4 = 4800.
    auto slices = [&] {
        for (int i = 0; i < perPass; ++i) {
            glDrawElementsInstanced(
                GL_TRIANGLES, count, GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::size_t>(i) * static_cast<std::size_t>(count) *
                                              sizeof(unsigned)),
                1);
        }
    };
    // GL writes no depth while the depth test is off, so the shadow map would stay empty without
    // this.
    glEnable(GL_DEPTH_TEST);
    if (shadowFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadow);
        glUniformMatrix4fv(glGetUniformLocation(shadow, "uLightViewProj"), 1, GL_FALSE, identity);
        slices();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glClearColor(0.2f, 0.5f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(mesh);
    glUniformMatrix4fv(glGetUniformLocation(mesh, "uViewProj"), 1, GL_FALSE, identity);
    glUniformMatrix4fv(glGetUniformLocation(mesh, "uShadowMatrix"), 1, GL_FALSE, identity);
    glUniform4f(glGetUniformLocation(mesh, "uColor"), 1, 1, 1, 1);
    glUniform1f(glGetUniformLocation(mesh, "uLit"), 1);
    glUniform1f(glGetUniformLocation(mesh, "uReceiveShadows"), shadowFbo ? 1.0f : 0.0f);
    glUniform1f(glGetUniformLocation(mesh, "uShadowStrength"), 0.7f);
    glUniform3fv(glGetUniformLocation(mesh, "uToLight"), 1, toLight);
    glUniform3f(glGetUniformLocation(mesh, "uLightColor"), 1, 1, 1);
    glUniform2f(glGetUniformLocation(mesh, "uFogRange"), 50, 100);
    // The sampler takes a unit number, and 1 matches GL_TEXTURE1 below. Without a shadow pass,
    // texture 0 is bound there and uReceiveShadows is 0.
    glUniform1i(glGetUniformLocation(mesh, "uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    slices();
    glUseProgram(sky);
    // The default GL_LESS would reject a fragment at exactly the cleared depth of 1.0; GL_LEQUAL
    // lets it through where no triangle was drawn.
    glDepthFunc(GL_LEQUAL);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInvViewProj"), 1, GL_FALSE, identity);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving a multisampled buffer in GL ES 3.0 needs equal source and target rectangles and
    // matching color formats, hence GL_RGB8 for the target and 8 bits per channel asked of the
    // window.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window);
    std::printf("set-up done at steady %.6f s, presented at steady %.6f s\n", setup, steady());
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    printPeak();
    return 0;
}
