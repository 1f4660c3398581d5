// Linked programs kept between runs: a kept program is loaded instead of compiled, draws what a
// compiled one draws, and a damaged or foreign file is compiled again and written anew.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlWindow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramCache.h"
#include "support/OffscreenView.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Makes a small hidden window for its GL context, which has to exist before programs can be built.
// EXPECT is used because ASSERT cannot return from a function with a value; on failure the caller
// gets null and must stop there itself.
std::unique_ptr<render::GlWindow> contextWindow() {
    render::WindowSettings ws;
    ws.width = 64;
    ws.height = 64;
    ws.visible = false;
    ws.vsync = false;
    std::string error;
    auto w = render::GlWindow::Create(ws, &error);
    EXPECT_TRUE(w) << "no GL context (SDL_VIDEODRIVER=offscreen needs Mesa's EGL): " << error;
    return w;
}

// True for a program that linked and has an active uFrame uniform, so one that links but lacks
// what the copy shaders use is refused too. For program 0 the query leaves ok at 0, and the &&
// stops before the uniform is looked up.
bool linked(unsigned program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return program != 0 && ok == GL_TRUE && glGetUniformLocation(program, "uFrame") >= 0;
}

TEST(ProgramCache, AProgramIsCompiledOnceThenLoadedFromItsFile) {
    auto window = contextWindow();
    ASSERT_TRUE(window);
    testing_support::TempDir dir;
    // The subfolder does not exist yet, so the cache has to create it before it can keep a file.
    const fs::path folder = dir.Path() / "programs";

    render::ProgramCache first(folder);
    std::string error;
    const unsigned compiled =
        first.Build("copy", render::shaders::kCopyVertex, render::shaders::kCopyFragment, &error);
    EXPECT_TRUE(linked(compiled)) << error;
    EXPECT_EQ(first.Compiled(), 1);
    EXPECT_EQ(first.Loaded(), 0);
    EXPECT_TRUE(fs::is_regular_file(first.FileFor("copy")));

    // A second cache on the same folder stands for the next run: it has its own counts and nothing
    // from the first but the file.
    render::ProgramCache second(folder);
    const unsigned loaded =
        second.Build("copy", render::shaders::kCopyVertex, render::shaders::kCopyFragment, &error);
    EXPECT_TRUE(linked(loaded)) << error;
    EXPECT_EQ(second.Loaded(), 1);
    EXPECT_EQ(second.Compiled(), 0);

    // Without a folder nothing is kept or read.
    render::ProgramCache none({});
    const unsigned plain =
        none.Build("copy", render::shaders::kCopyVertex, render::shaders::kCopyFragment, &error);
    EXPECT_TRUE(linked(plain)) << error;
    EXPECT_EQ(none.Compiled(), 1);
    EXPECT_EQ(none.Loaded(), 0);
    // The programs belong to the GL context, so they are deleted while window is still alive.
    for (unsigned p : {compiled, loaded, plain}) glDeleteProgram(p);
}

// For each kind of bad file, one cache writes it, a second must notice and compile, and a third
// must load what the second wrote. The bad file may cost a compile but must never yield a broken
// program or a failed Build.
TEST(ProgramCache, ADamagedOrForeignFileIsCompiledAgainAndWrittenAnew) {
    auto window = contextWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"a payload byte changed",
         [](const fs::path& f) {
             // Flips bits in the last byte. XOR with a non-zero value changes whatever byte is
             // there, for example 0x00 to 0x5a, while the file keeps its length, so a size check
             // alone would not notice.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekg(-1, std::ios::end);
             const char c = static_cast<char>(io.get() ^ 0x5a);
             // Reading moved the position past the byte, and a file stream needs a seek between a
             // read and a write anyway.
             io.seekp(-1, std::ios::end);
             io.put(c);
         }},
        {"bytes after the payload",
         [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; }},
        // Written for other sources under the same name (an older build of the game).
        {"other sources", [](const fs::path&) {}},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const fs::path folder = dir.Path() / "programs";
        std::string error;
        // This case leaves the file's bytes alone; what differs is the shader text it was written
        // from.
        const bool foreign = std::string(c.what) == "other sources";
        {
            render::ProgramCache writer(folder);
            // A different fragment text under the same name stands for an older build's program.
            const char* fragment = foreign ? render::shaders::kSkyFragment : render::shaders::kCopyFragment;
            const char* vertex = foreign ? render::shaders::kSkyVertex : render::shaders::kCopyVertex;
            // Only the file matters here, so the program itself is dropped at once.
            glDeleteProgram(writer.Build("copy", vertex, fragment, &error));
            ASSERT_EQ(writer.Compiled(), 1) << c.what << ": " << error;
        }
        const fs::path file = folder / "copy.glprogram";
        c.damage(file);

        // Asks for the copy sources in every case. Under "other sources" the file is whole and
        // would load as a sky program, so the cache has to tell from its contents that it was made
        // from different text.
        render::ProgramCache reader(folder);
        const unsigned p =
            reader.Build("copy", render::shaders::kCopyVertex, render::shaders::kCopyFragment, &error);
        EXPECT_TRUE(linked(p)) << c.what << ": " << error;
        EXPECT_EQ(reader.Loaded(), 0) << c.what;
        EXPECT_EQ(reader.Compiled(), 1) << c.what;
        glDeleteProgram(p);

        // The file now holds this program.
        render::ProgramCache again(folder);
        // A load here proves that the recompiled program replaced the bad file; otherwise each
        // later run would compile again.
        const unsigned q =
            again.Build("copy", render::shaders::kCopyVertex, render::shaders::kCopyFragment, &error);
        EXPECT_TRUE(linked(q)) << c.what;
        EXPECT_EQ(again.Loaded(), 1) << c.what;
        glDeleteProgram(q);
    }
}

// A lit box on a ground under the sky: the mesh, shadow and sky programs all draw.
void buildBoxScene(core::Engine& engine) {
    auto& cam = engine.CreateObject("Camera");
    cam.AddComponent<render::Camera>()->clearColor = glm::vec4(0.2f, 0.4f, 0.9f, 1.0f);
    cam.GetTransform().SetPosition({0, 6, -9});
    cam.GetTransform().LookAt({0, 1, 0});
    auto& sun = engine.CreateObject("Sun");
    auto* l = sun.AddComponent<render::DirectionalLight>();
    l->direction = glm::normalize(glm::vec3(1.0f, -0.6f, 0.0f));
    // Full strength makes the shadow plain in the picture, so a wrong shadow program would change
    // pixels.
    l->shadowStrength = 1.0f;
    render::MeshBuilder b;
    b.AddPlane({40, 40});
    engine.CreateObject("Ground").AddComponent<render::MeshRenderer>(
        b.Build("Ground"), render::MakeMaterial("Ground", {0.2f, 0.7f, 0.2f, 1.0f}));
    auto& box = engine.CreateObject("Box");
    box.AddComponent<render::MeshRenderer>(render::primitives::Cube(),
                                           render::MakeMaterial("Box", {0.9f, 0.9f, 0.9f, 1}));
    box.GetTransform().SetPosition({0, 1, 0});
    box.GetTransform().SetLocalScale(glm::vec3(2.0f));
    box.GetTransform().SetRotation(core::Euler(0, 45, 0));
}

// Looks for part of a message, so the rest of the logged line is free to change.
bool logged(const core::log::Capture& log, const std::string& part) {
    for (const auto& e : log.Entries())
        if (e.message.find(part) != std::string::npos) return true;
    return false;
}

// Draws one scene three times: without a folder, with an empty one, and with the one just filled.
// The log shows which way the programs came, and the pictures must match byte for byte.
TEST(ProgramCache, ARendererWithKeptProgramsDrawsWhatACompilingOneDraws) {
    testing_support::TempDir dir;
    core::Engine engine;
    buildBoxScene(engine);
    // The engine ticks once, before the first draw, and not between draws, so the three pictures
    // show the same moment.
    engine.Tick(1.0f / 60.0f);

    // Opens and closes a view of its own for each call, so no program can be carried over from the
    // draw before except through the folder.
    auto drawWith = [&](const fs::path& folder, const char* name) {
        render::RendererSettings rs;
        rs.shadowMapSize = 512;
        rs.msaaSamples = 0;
        rs.programCache = folder;
        testing_support::OffscreenView view;
        std::string error;
        EXPECT_TRUE(view.Open(96, 128, rs, error)) << error;
        render::Bitmap img = view.Draw(engine, name);
        view.Close();
        return img;
    };
    const render::Bitmap plain = drawWith({}, "programs_compiled");
    // Starts after the plain draw, so that draw's own line cannot satisfy the checks below. The
    // cold and warm texts differ, so neither can stand in for the other.
    core::log::Capture log;
    const render::Bitmap cold = drawWith(dir.Path() / "programs", "programs_cold");
    EXPECT_TRUE(logged(log, "programs: 0 kept, 6 compiled"));
    const render::Bitmap warm = drawWith(dir.Path() / "programs", "programs_warm");
    EXPECT_TRUE(logged(log, "programs: 6 kept, 0 compiled"));
    // Checked first because two empty pictures would also compare equal.
    ASSERT_EQ(plain.rgba.size(), static_cast<std::size_t>(96 * 128 * 4));
    EXPECT_TRUE(cold.rgba == plain.rgba);
    EXPECT_TRUE(warm.rgba == plain.rgba);
}

}  // namespace
