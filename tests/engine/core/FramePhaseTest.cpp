// The frame's phases: every service runs in the phase it names, whenever it was created.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using engine::core::Component;
using engine::core::FramePhase;
using engine::core::PhaseName;
using engine::core::Scene;

namespace {

// Global because Service<T>() builds a probe from its owner alone, leaving no way to hand it a
// journal. Entries stand in call order, and each test starts with it empty.
std::vector<std::string> g_journal;

void note(const std::string& entry) { g_journal.push_back(entry); }

// A service of phase P; the owner is the engine or a scene.
template <FramePhase P, class Owner>
class Probe : public engine::core::Service {
public:
    // Takes the owner only because services are constructed with it; the phase given to the base
    // decides when Step() runs.
    explicit Probe(Owner&) : Service(P) {}
    void Step(float) override {
        note(std::string(PhaseName(P)) + (std::is_same_v<Owner, Scene> ? " of the scene" : ""));
    }
};

// Each phase makes a type of its own, so the engine holds one probe per phase side by side.
template <FramePhase P>
using EngineProbe = Probe<P, engine::core::Engine>;

class Hooks : public Component {
public:
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
};

class FramePhaseTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override { g_journal.clear(); }
    void TearDown() override { ShutdownEngine(); }
};

TEST_F(FramePhaseTest, ServicesRunInTheirPhaseNotInCreationOrder) {
    // Made last phase first, so creation order would give the reverse.
    Eng().Service<EngineProbe<FramePhase::Draw>>();
    Eng().Service<EngineProbe<FramePhase::DrawPreparation>>();
    Eng().Service<EngineProbe<FramePhase::Ui>>();
    Eng().Service<EngineProbe<FramePhase::TweensAndParticles>>();
    Eng().Service<EngineProbe<FramePhase::GameCode>>();
    Eng().Service<EngineProbe<FramePhase::FixedSimulation>>();
    Eng().Service<EngineProbe<FramePhase::Input>>();
    // The hooks show where component code falls among the services: FixedUpdate before
    // FixedSimulation, Update and LateUpdate before GameCode.
    Eng().CreateObject("A").AddComponent<Hooks>();
    Steps(1);
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"Input", "FixedUpdate", "FixedSimulation", "Update", "LateUpdate",
                                        "GameCode", "TweensAndParticles", "Ui", "DrawPreparation", "Draw"}));
}

TEST_F(FramePhaseTest, FixedSimulationRunsOncePerFixedStepTheOthersOncePerFrame) {
    Eng().Service<EngineProbe<FramePhase::Ui>>();
    Eng().Service<EngineProbe<FramePhase::FixedSimulation>>();
    // With a step of 0.02 s, 0.05 s gives two steps and leaves 0.01 s over, while Ui still runs
    // once.
    Eng().Tick(0.05f);  // two and a half fixed steps
    EXPECT_EQ(g_journal, (std::vector<std::string>{"FixedSimulation", "FixedSimulation", "Ui"}));
    g_journal.clear();
    // 0.01 s left over plus 0.005 s is 0.015 s, short of the next 0.02 s step.
    Eng().Tick(0.005f);  // no fixed step is due yet
    EXPECT_EQ(g_journal, (std::vector<std::string>{"Ui"}));
}

TEST_F(FramePhaseTest, SceneServicesRunBeforeEngineServicesOfTheSamePhase) {
    // Made before the scene's probe, so creation order alone would put the engine's entry first.
    Eng().Service<EngineProbe<FramePhase::FixedSimulation>>();
    Eng().SetSceneList({{"S", [](Scene& s) { s.Service<Probe<FramePhase::FixedSimulation, Scene>>(); }}});
    Eng().LoadSceneNow(0);
    Steps(1);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"FixedSimulation of the scene", "FixedSimulation"}));
}

// The draw phases see the scene a frame's code asked for, as the frame that follows will.
class SceneNameAtDraw : public engine::core::Service {
public:
    explicit SceneNameAtDraw(engine::core::Engine& e) : Service(FramePhase::DrawPreparation), _e(e) {}
    // Reads the name at the moment of the step, so the journal tells which scene was active when
    // drawing was prepared.
    void Step(float) override { note("draws " + _e.ActiveScene().Name()); }

private:
    // Not owned: the engine owns this service and passes itself in.
    engine::core::Engine& _e;
};

class LoadsSecond : public Component {
public:
    // Only asks for the load; the running scene stays in place until the engine carries it out
    // later in the frame.
    void Update() override { GetEngine().LoadScene(1); }
};

TEST_F(FramePhaseTest, ASceneLoadAskedForDuringTheFrameHappensBeforeDrawPreparation) {
    Eng().SetSceneList(
        {{"First", [](Scene& s) { s.GetEngine().CreateObject("L").AddComponent<LoadsSecond>(); }},
         {"Second", [](Scene&) {}}});
    Eng().LoadSceneNow(0);
    Eng().Service<SceneNameAtDraw>();
    Steps(1);
    // A single entry, already naming the new scene: the load came after Update but before this
    // phase of the same frame.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"draws Second"}));
}

TEST(FramePhase, EveryPhaseHasAName) {
    // Walks the values from 0 to kFramePhaseCount - 1, so a phase included in that count is
    // checked without being listed here.
    for (int p = 0; p < engine::core::kFramePhaseCount; ++p) {
        EXPECT_NE(PhaseName(static_cast<FramePhase>(p)), "?") << p;
    }
}

}  // namespace
