// Per-frame cost of the UI, tween and particle layers.
//
//   bench_ui_fx              200 running tweens, 2000 live particles and a 40-element canvas with
//                            a dragged joystick and 40 hit tests: time per frame, share of a 60 Hz
//                            frame, time per hundred elements and heap allocations per frame
//   bench_ui_fx --shot F     also renders the demo canvas over a small pitch with a confetti burst
//                            offscreen with the GL renderer and writes the PNG F
//
// Run the shot with SDL_VIDEODRIVER=offscreen where there is no display.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/fx/CameraNoise.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Tweener.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawing.h"
#include "engine/render/GlWindow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiSystem.h"
#include "game/art/ParticleLooks.h"

// ---------------------------------------------------------------- allocation count

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements below pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every plain form is replaced, so whatever one side allocates the other frees with the same
// allocator (libraries such as Mesa's use the nothrow forms).
namespace {
void* counted(std::size_t n) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;
namespace build = ui::build;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

glm::vec4 rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// ---------------------------------------------------------------- the demo canvas (40 elements)

struct Hud {
    ui::Canvas* canvas = nullptr;
    ui::Joystick* joystick = nullptr;
    std::vector<ui::RectTransform*> rects;
};

ui::RectTransform& rectOf(core::Component& c) { return *c.Object().GetComponent<ui::RectTransform>(); }

Hud buildHud(core::Engine& eng) {
    Hud hud;
    static const auto box = ui::sprites::RoundedBox(96, 96, 32);
    static const auto disc = ui::sprites::Disc(128);
    hud.canvas = &build::CreateCanvas(eng, "HUD");
    auto& root = hud.canvas->Object();

    // Top bar: both banners, the score and the clock.
    auto& bar = build::CreateImage(root, "TopBar", rgb(20, 28, 48, 0.82f), box, {0, 230});
    bar.type = ui::ImageType::Sliced;
    bar.border = glm::vec4(32);
    rectOf(bar).anchorMin = {0, 1};
    rectOf(bar).anchorMax = {1, 1};
    rectOf(bar).pivot = {0.5f, 1};
    rectOf(bar).sizeDelta = {-40, 230};
    rectOf(bar).anchoredPosition = {0, -20};
    const char* teams[2] = {"LIONS", "SHARKS"};
    const glm::vec4 teamColors[2] = {rgb(235, 70, 60), rgb(40, 140, 235)};
    for (int i = 0; i < 2; ++i) {
        auto& banner = build::CreateImage(bar.Object(), teams[i], teamColors[i], box, {150, 150});
        banner.type = ui::ImageType::Sliced;
        banner.border = glm::vec4(32);
        rectOf(banner).anchorMin = rectOf(banner).anchorMax = {i == 0 ? 0.0f : 1.0f, 0.5f};
        rectOf(banner).anchoredPosition = {i == 0 ? 110.0f : -110.0f, 10};
        auto& initial =
            build::CreateLabel(banner.Object(), "Initial", std::string(1, teams[i][0]), 90, {150, 150});
        initial.bold = true;
        auto& name = build::CreateLabel(bar.Object(), "Name", teams[i], 34, {220, 50});
        rectOf(name).anchorMin = rectOf(name).anchorMax = {i == 0 ? 0.0f : 1.0f, 0.0f};
        rectOf(name).anchoredPosition = {i == 0 ? 110.0f : -110.0f, 28};
        name.color = rgb(220, 228, 245);
    }
    auto& score = build::CreateLabel(bar.Object(), "Score", "2 - 1", 110, {400, 130});
    score.bold = true;
    score.outlineWidth = 5;
    rectOf(score).anchoredPosition = {0, 18};
    auto& clock = build::CreateLabel(bar.Object(), "Time", "45", 48, {200, 60});
    clock.color = rgb(255, 214, 90);
    rectOf(clock).anchorMin = rectOf(clock).anchorMax = {0.5f, 0.0f};
    rectOf(clock).anchoredPosition = {0, 34};

    // Coins under the bar.
    auto& coinRow = build::CreateRect(root, "Coins", {360, 90});
    coinRow.anchorMin = coinRow.anchorMax = coinRow.pivot = {0, 1};
    coinRow.anchoredPosition = {40, -280};
    auto& coinBack = build::CreateImage(coinRow.Object(), "Back", rgb(0, 0, 0, 0.45f), box, {360, 90});
    coinBack.type = ui::ImageType::Sliced;
    coinBack.border = glm::vec4(32);
    auto& coin = build::CreateImage(coinRow.Object(), "Coin", rgb(255, 200, 40), disc, {70, 70});
    rectOf(coin).anchorMin = rectOf(coin).anchorMax = {0, 0.5f};
    rectOf(coin).anchoredPosition = {50, 0};
    auto& coins = build::CreateLabel(coinRow.Object(), "Amount", "12 480", 50, {240, 80});
    coins.alignment = render::TextAlign::Left;
    coins.bold = true;
    rectOf(coins).anchoredPosition = {50, 0};

    // The goal banner, turned a little, spinning in.
    auto& goal = build::CreateImage(root, "GoalBanner", rgb(255, 196, 30), box, {620, 170});
    goal.type = ui::ImageType::Sliced;
    goal.border = glm::vec4(32);
    rectOf(goal).anchoredPosition = {0, 380};
    goal.Object().GetTransform().SetLocalRotation(core::AngleAxis(-6.0f, {0, 0, 1}));
    auto& goalText = build::CreateLabel(goal.Object(), "Text", "GOAL!", 120, {620, 170});
    goalText.bold = true;
    goalText.outlineWidth = 6;
    goalText.outlineColor = rgb(150, 60, 0, 0.9f);

    // Power-up icons along the right edge.
    const glm::vec4 icons[5] = {rgb(120, 220, 255), rgb(255, 120, 40), rgb(120, 255, 140), rgb(200, 120, 255),
                                rgb(255, 240, 120)};
    for (int i = 0; i < 5; ++i) {
        auto& icon = build::CreateImage(root, "PowerUp", icons[i], disc, {96, 96});
        rectOf(icon).anchorMin = rectOf(icon).anchorMax = {1, 0.5f};
        rectOf(icon).anchoredPosition = {-80, 260.0f - i * 120.0f};
        const char* counts[5] = {"x1", "x2", "x3", "x4", "x5"};
        auto& count = build::CreateLabel(icon.Object(), "Count", counts[i], 34, {96, 96});
        count.bold = true;
        count.outlineWidth = 3;
        hud.rects.push_back(&rectOf(icon));
    }

    // The bottom bar of three tabs and a big Play button.
    const char* tabs[3] = {"STADIUM", "LEAGUE", "TEAM"};
    for (int i = 0; i < 3; ++i) {
        auto& b = build::CreateButton(root, tabs[i], tabs[i], i == 2 ? rgb(255, 253, 215) : rgb(90, 110, 160),
                                      {320, 130});
        rectOf(b).anchorMin = rectOf(b).anchorMax = {0.5f, 0};
        rectOf(b).anchoredPosition = {(i - 1) * 340.0f, 95};
        b.Object().FindChild("Text")->GetComponent<ui::Label>()->color =
            i == 2 ? rgb(60, 50, 20) : glm::vec4(1);
    }
    auto& play = build::CreateButton(root, "Play", "PLAY", rgb(70, 200, 90), {520, 170});
    rectOf(play).anchorMin = rectOf(play).anchorMax = {0.5f, 0};
    rectOf(play).anchoredPosition = {170, 330};
    auto& refresh = build::CreateButton(root, "Refresh", "R", rgb(240, 90, 90), {130, 130});
    rectOf(refresh).anchorMin = rectOf(refresh).anchorMax = {1, 1};
    rectOf(refresh).anchoredPosition = {-100, -330};

    // Hint panel with two lines.
    auto& hint = build::CreateImage(root, "Hint", rgb(255, 255, 255, 0.9f), box, {560, 150});
    hint.type = ui::ImageType::Sliced;
    hint.border = glm::vec4(32);
    rectOf(hint).anchoredPosition = {-200, -40};
    auto& hintText = build::CreateLabel(hint.Object(), "Text", "Drag to move\nyour team", 44, {520, 130});
    hintText.color = rgb(30, 40, 60);

    auto& level = build::CreateLabel(root, "League", "LEAGUE LEVEL 7", 40, {500, 60});
    level.color = rgb(255, 255, 255, 0.9f);
    level.outlineWidth = 3;
    rectOf(level).anchorMin = rectOf(level).anchorMax = {0.5f, 0};
    rectOf(level).anchoredPosition = {170, 450};

    // The joystick's touch area covers the lower left; a finger holds it off centre.
    auto& stickArea = build::CreateRect(root, "StickArea");
    stickArea.anchorMin = {0, 0};
    stickArea.anchorMax = {0.5f, 0.45f};
    stickArea.sizeDelta = {0, 0};
    stickArea.anchoredPosition = {0, 120};
    hud.joystick = &build::CreateJoystick<ui::Joystick>(stickArea.Object(), "Joystick", 300, 130);
    hud.joystick->background->anchorMin = hud.joystick->background->anchorMax = {0.45f, 0.5f};
    return hud;
}

// ---------------------------------------------------------------- measuring

struct Result {
    double msPerFrame = 0.0;
    double allocsPerFrame = 0.0;
};

Result measure(int frames, const std::function<void()>& frame) {
    for (int i = 0; i < 120; ++i) frame();  // warm: vectors reach their size, caches fill
    const long allocs0 = g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const auto t1 = std::chrono::steady_clock::now();
    Result r;
    r.msPerFrame = std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
    r.allocsPerFrame = static_cast<double>(g_allocations.load() - allocs0) / frames;
    return r;
}

void report(const char* name, int elements, const Result& r) {
    std::printf(
        "%-34s %4d elements  %8.4f ms/frame  %6.3f %% of 16.7 ms  %7.4f ms per 100  %5.2f allocs/frame\n",
        name, elements, r.msPerFrame, 100.0 * r.msPerFrame / kFrameBudgetMs,
        r.msPerFrame * 100.0 / std::max(1, elements), r.allocsPerFrame);
}

struct Scene {
    std::vector<core::SceneObject*> tweened;
    std::vector<fx::ParticleSystem*> emitters;
    Hud hud;
};

Scene buildScene(core::Engine& eng) {
    Scene s;
    auto& tw = eng.Service<fx::Tweener>();
    auto& parts = eng.Service<fx::ParticleService>();
    (void)parts;
    auto& ui = eng.Service<ui::UiSystem>();
    (void)ui;
    s.hud = buildHud(eng);
    // 200 endless tweens of the four kinds the game uses.
    for (int i = 0; i < 200; ++i) {
        auto& o = eng.CreateObject("Tweened");
        s.tweened.push_back(&o);
        switch (i % 4) {
            case 0:
                tw.MoveLocal(o, {static_cast<float>(i), 1, 0}, 4.0f).SetLoops(-1);
                break;
            case 1:
                tw.Scale(o, {2, 2, 2}, 0.5f).SetLoops(-1);
                break;
            case 2:
                tw.Rotate(o, {0, 1, 0}, 360.0f, 7.5f).SetLoops(-1);
                break;
            default: {
                auto* r = o.AddComponent<ui::RectTransform>();
                tw.MoveAnchored(*r, {100, 50}, 0.55f).SetLoops(-1);
            }
        }
    }
    // 10 looping emitters holding 200 particles each once warm.
    for (int i = 0; i < 10; ++i) {
        core::Engine::BuildScope scope(eng);
        auto& o = eng.CreateObject("Emitter");
        o.GetTransform().SetPosition({i * 2.0f - 9.0f, 0, 10});
        auto* p = o.AddComponent<fx::ParticleSystem>();
        p->settings = game::art::particles::BallFire();
        p->settings.lifetime = {4.0f, 4.0f};
        p->settings.rateOverTime = 50.0f;
        p->settings.maxParticles = 200;
        s.emitters.push_back(p);
    }
    for (auto* p : s.emitters) p->Play();
    return s;
}

int runBench() {
    core::Engine eng;
    auto& drawing = eng.Service<render::FrameDrawing>();
    drawing.drawableSize = {1080, 2340};
    auto& input = eng.Service<input::PointerInput>();
    Scene scene = buildScene(eng);
    eng.Tick(kFrame);  // Starts run: the joystick centres its parts
    auto& tw = eng.Service<fx::Tweener>();
    auto& parts = eng.Service<fx::ParticleService>();
    auto& ui = eng.Service<ui::UiSystem>();
    for (int i = 0; i < 300; ++i) parts.Step(kFrame);  // fill the emitters up
    drawing.Clear();

    // A finger on the stick that circles every second.
    ui.Layout();
    const glm::vec2 stick = scene.hud.joystick->background->ScreenPivot();
    input.TouchDown(1, stick);
    int frameNo = 0;
    auto nextInputFrame = [&] {
        ++eng.Time().frameCount;
        const float a = static_cast<float>(frameNo++) * 6.2831853f / 60.0f;
        input.TouchMove(1, stick + glm::vec2(std::cos(a), std::sin(a)) * 120.0f);
    };
    std::uint32_t seed = 12345;
    auto hitTests = [&] {
        int over = 0;
        for (int i = 0; i < 40; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const glm::vec2 p(static_cast<float>(seed % 1080u), static_cast<float>((seed >> 11) % 2340u));
            over += ui.IsScreenPointOverUI(p) ? 1 : 0;
        }
        return over;
    };

    const int frames = 3000;
    const int canvasElements = static_cast<int>(ui.DrawEntryCount());
    const int particles = parts.LiveParticleCount();
    std::printf("bench_ui_fx: %d frames each, drawable %dx%d\n", frames, drawing.drawableSize.x,
                drawing.drawableSize.y);
    const Result tweens = measure(frames, [&] { tw.Advance(kFrame); });
    report("200 running tweens", tw.ActiveCount(), tweens);
    const Result particleResult = measure(frames, [&] {
        parts.Step(kFrame);
        drawing.billboards.Clear();
    });
    report("2000 live particles (10 emitters)", particles, particleResult);
    int hits = 0;
    const Result canvas = measure(frames, [&] {
        nextInputFrame();
        ui.Step(kFrame);
        hits += hitTests();
        drawing.ui.Clear();
    });
    report("40-element canvas + 40 hit tests", canvasElements, canvas);
    const Result all = measure(frames, [&] {
        nextInputFrame();
        tw.Advance(kFrame);
        parts.Step(kFrame);
        ui.Step(kFrame);
        hits += hitTests();
        drawing.Clear();
    });
    const int total = tw.ActiveCount() + parts.LiveParticleCount() + canvasElements;
    report("all three together", total, all);
    std::printf("(joystick input at the end: %.2f, %.2f; %d hit tests over the UI)\n",
                scene.hud.joystick->Horizontal(), scene.hud.joystick->Vertical(), hits);
    return 0;
}

// ---------------------------------------------------------------- the picture

int runShot(const std::filesystem::path& file) {
    render::WindowSettings ws;
    ws.width = 720;
    ws.height = 1280;
    ws.visible = false;
    ws.vsync = false;
    std::string error;
    auto window = render::GlWindow::Create(ws, &error);
    std::unique_ptr<render::Renderer> renderer;
    if (window) renderer = render::CreateGlRenderer({}, &error);
    if (!renderer) {
        std::fprintf(stderr, "bench_ui_fx: no GL (%s); try SDL_VIDEODRIVER=offscreen\n", error.c_str());
        return 1;
    }
    core::Engine eng;
    auto& drawing = eng.Service<render::FrameDrawing>();
    drawing.drawableSize = window->DrawableSize();
    eng.Service<fx::Tweener>();
    eng.Service<fx::ParticleService>();
    eng.Service<ui::UiSystem>().safeAreaInsets = {0, 0, 0, 0};
    auto& input = eng.Service<input::PointerInput>();

    // A small pitch under a camera rig that shakes a little, as after a goal.
    auto& rig = eng.CreateObject("CameraRig");
    rig.GetTransform().SetPosition({0, 16, -20});
    rig.GetTransform().SetRotation(core::Euler(40, 0, 0));
    auto* cam = rig.AddComponent<render::Camera>();
    cam->fieldOfView = 55;
    rig.AddComponent<fx::CameraNoise>()->amplitudeGain = 0.6f;
    eng.CreateObject("Sun").AddComponent<render::DirectionalLight>();
    auto grass = render::MakeMaterial("grass", rgb(70, 165, 70));
    auto stripe = render::MakeMaterial("stripe", rgb(60, 148, 62));
    for (int i = -5; i <= 5; ++i) {
        auto& strip = eng.CreateObject("Strip");
        strip.GetTransform().SetPosition({0, 0, i * 6.0f});
        strip.GetTransform().SetLocalScale({40, 1, 6});
        strip.AddComponent<render::MeshRenderer>(render::primitives::Quad(), i % 2 ? grass : stripe);
    }
    auto white = render::MakeMaterial("ball", glm::vec4(1));
    auto& ball = eng.CreateObject("Ball");
    ball.GetTransform().SetPosition({2, 0.6f, 2});
    ball.GetTransform().SetLocalScale(glm::vec3(1.2f));
    ball.AddComponent<render::MeshRenderer>(render::primitives::Sphere(), white);
    fx::ParticleSystem* fire = nullptr;
    fx::ParticleSystem* confetti = nullptr;
    {
        core::Engine::BuildScope scope(eng);
        fire = ball.AddComponent<fx::ParticleSystem>();
        fire->settings = game::art::particles::BallFire();
        auto& c = eng.CreateObject("Confetti");
        c.GetTransform().SetPosition({0, 4, 6});
        confetti = c.AddComponent<fx::ParticleSystem>();
        confetti->settings = game::art::particles::Confetti();
        auto& glow = eng.CreateObject("PowerUpPlace");
        glow.GetTransform().SetPosition({-5, 0.1f, 0});
        glow.AddComponent<fx::ParticleSystem>()->settings = game::art::particles::PowerUpGlow();
        glow.GetComponent<fx::ParticleSystem>()->settings.playOnAwake = true;
    }
    fire->Play();
    confetti->Play();
    // The fire ball flies across, so its flames trail behind it.
    fx::tween::Move(ball, {7, 0.6f, -1}, 1.5f);

    // A level badge over a figure, following it on screen.
    auto& figure = eng.CreateObject("Footballer");
    figure.GetTransform().SetPosition({-4.5f, 1, -3});
    figure.AddComponent<render::MeshRenderer>(render::primitives::Capsule(),
                                              render::MakeMaterial("kit", rgb(235, 70, 60)));
    auto& badgeObj = eng.CreateObject("Badge", &figure);
    auto* badge = badgeObj.AddComponent<ui::Canvas>();
    badge->mode = ui::CanvasMode::WorldPoint;
    badge->worldOffset = {0, 1.8f, 0};
    badge->worldRectSize = {110, 110};
    auto& badgeBack =
        build::CreateImage(badgeObj, "Back", rgb(255, 170, 40), ui::sprites::Disc(128), {110, 110});
    build::CreateLabel(badgeBack.Object(), "Level", "3", 70, {110, 110}).bold = true;

    Hud hud = buildHud(eng);
    eng.Tick(kFrame);
    eng.Service<ui::UiSystem>().Layout();
    const glm::vec2 stick(drawing.drawableSize.x * 0.2f, drawing.drawableSize.y * 0.74f);
    input.TouchDown(1, stick);
    for (int i = 1; i <= 10; ++i) {
        input.TouchMove(1, stick + glm::vec2(9.0f, -5.0f) * static_cast<float>(i));
        eng.Tick(kFrame);
        drawing.drawableSize = window->DrawableSize();
        renderer->Render(eng, window->DrawableSize());
    }
    for (int i = 0; i < 25; ++i) {
        eng.Tick(kFrame);
        renderer->Render(eng, window->DrawableSize());
    }
    render::Bitmap img;
    if (!renderer->ReadPixels(img) || !render::WritePng(img, file)) {
        std::fprintf(stderr, "bench_ui_fx: could not write %s\n", file.string().c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d; joystick %.2f, %.2f; %d particles)\n", file.string().c_str(), img.width,
                img.height, hud.joystick->Horizontal(), hud.joystick->Vertical(),
                eng.Service<fx::ParticleService>().LiveParticleCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shot;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--shot") shot = argv[i + 1];
    }
    const int rc = runBench();
    if (rc != 0 || shot.empty()) return rc;
    return runShot(shot);
}
