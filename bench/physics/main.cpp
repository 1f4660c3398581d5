// Side by side: the match scene's physics (read from the game's own match scene, ten a side)
// stepped through the engine's physics layer and straight on Bullet the straightforward way (every
// limb a kinematic body in the broadphase, nets always awake), with the same motion: formations
// sweeping into each other, limbs swinging, the ball kicked about, a footballer knocked out every
// 3 s for 3 s. Prints the cost per fixed step of each and two ratios: like for like (the engine
// without its savings, goal <= 1.25 x bare) and the engine as the game runs it (goal <= 0.35 x bare).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BareMatch.h"
#include "EngineMatch.h"
#include "MatchScene.h"

using namespace bench_physics;

namespace {

constexpr int kSteps = 3000;
constexpr int kRounds = 5;

struct Round {
    double engineTotal, enginePhysics, bareTotal, barePhysics;
};

template <class World>
double run(World& w, MatchScene& motion, int steps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) w.Step(motion, i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> eTot, ePhys, bTot, bPhys, sTot, sPhys;
    int bodies = 0, colliders = 0, joints = 0;
    long long events = 0, pairs = 0;
    const MatchScene scene = MatchScene::FromMatchScene();
    int kinematic = 0, dynamic = 0, statics = 0, limbs = 0;
    for (const Body& b : scene.bodies) {
        if (b.motion == Motion::Kinematic) ++kinematic;
        if (b.motion == Motion::Dynamic) ++dynamic;
        if (b.motion == Motion::Static) ++statics;
        if (b.outWhileKinematic) ++limbs;
    }
    std::printf(
        "match scene: %zu footballers; %d kinematic bodies (%d of them limbs), %d dynamic, %d static "
        "colliders; %zu joints; %zu nets with %d ball spheres\n",
        scene.rigs.size(), kinematic, limbs, dynamic, statics, scene.joints.size(), scene.cloths.size(),
        scene.clothSpheres);
    for (int r = 0; r < kRounds; ++r) {
        // Fresh worlds each round, built from the same description; engine and bare take turns.
        MatchScene eMotion = scene;
        MatchScene bMotion = scene;
        MatchScene sMotion = scene;
        EngineMatch engine(eMotion, false);
        BareMatch bare(bMotion);
        EngineMatch saving(sMotion, true);
        const double et = run(engine, eMotion, kSteps);
        const double bt = run(bare, bMotion, kSteps);
        const double st = run(saving, sMotion, kSteps);
        sTot.push_back(st / kSteps);
        sPhys.push_back(saving.physicsSeconds / kSteps);
        eTot.push_back(et / kSteps);
        ePhys.push_back(engine.physicsSeconds / kSteps);
        bTot.push_back(bt / kSteps);
        bPhys.push_back(bare.physicsSeconds / kSteps);
        bodies = engine.Bodies();
        colliders = engine.Colliders();
        joints = engine.Joints();
        events = engine.events;
        pairs = engine.pairSteps;
    }
    const double e = median(eTot), b = median(bTot);
    std::printf("engine world: %d bodies, %d colliders, %d joints; %d fixed steps x %d rounds\n", bodies,
                colliders, joints, kSteps, kRounds);
    std::printf("  touching pairs per step (engine): %.1f, contact events per round: %lld\n",
                static_cast<double>(pairs) / kSteps, events);
    std::printf("  engine step: %8.2f us  (of which PhysicsWorld::FixedStep %8.2f us)\n", e * 1e6,
                median(ePhys) * 1e6);
    std::printf("  bare step:   %8.2f us  (of which stepSimulation          %8.2f us)\n", b * 1e6,
                median(bPhys) * 1e6);
    const double sv = median(sTot);
    std::printf(
        "  engine step with its savings (idle nets asleep, animated limbs out of collision): %8.2f us  (of "
        "which "
        "FixedStep %8.2f us)\n",
        sv * 1e6, median(sPhys) * 1e6);
    std::printf("  ratio engine / bare, like for like: %.3f  (goal <= 1.25)\n", e / b);
    std::printf("  ratio engine with savings / bare:   %.3f  (goal <= 0.35)\n", sv / b);
    return 0;
}
