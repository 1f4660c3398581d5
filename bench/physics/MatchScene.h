#pragma once

// A match-sized physics scene described once, built twice: through the engine (EngineMatch) and
// straight on Bullet (BareMatch). Both drive it with the same motion, step by step.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bench_physics {

// A node of the placement hierarchy (formation roots, footballers, limbs, props).
struct Node {
    int parent = -1;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1, 0, 0, 0};
    const char* name = "";
};

enum class ShapeKind { Box, Sphere, Capsule };
enum class Motion { Static, Kinematic, Dynamic };

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};  // box: full size
    float radius = 0.5f;   // sphere, capsule
    float height = 1.0f;   // capsule: full length along y, caps included
    glm::vec3 center{0.0f};
    bool trigger = false;
    float bounciness = 0.0f;
    float friction = 0.6f;
};

struct Body {
    int node = -1;
    Shape shape;
    Motion motion = Motion::Static;
    int layer = 0;
    float mass = 1.0f;
    bool ccd = false;
    int jointTo = -1;            // index of the body this limb hangs from (cone-twist joint at its origin)
    bool eventListener = false;  // carries a contact relay in the game (ball, body colliders)
};

// A goal net's cloth back, as the match builds it: pinned all round, pushed only by the ball.
struct Cloth {
    int node = -1;
    glm::vec2 size{9.0f, 3.66f};
    glm::ivec2 resolution{19, 8};
    float mass = 0.6f;
    float stiffness = 0.5f;
    float damping = 0.12f;
};

struct Rig {
    int root = -1;         // the footballer's node
    int thigh[2], arm[2];  // animated limb nodes
    float phase = 0.0f;
};

struct MatchScene {
    std::vector<Node> nodes;
    std::vector<Body> bodies;
    std::vector<Cloth> cloths;
    std::vector<Rig> rigs;
    int formation[2] = {-1, -1};
    int ball = -1;  // body index

    static MatchScene Build();

    // Moves formation roots and swings the limbs for step `i`; returns the nodes whose local
    // placement changed (always the same set, so both drivers do the same work).
    const std::vector<int>& Animate(int step);
    // The ball is kicked every so often, the same way in both worlds.
    static bool KickAt(int step, glm::vec3& impulse);

private:
    std::vector<int> _moved;
};

}  // namespace bench_physics
