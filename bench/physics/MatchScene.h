#pragma once

// The physics of the match scene as the game builds it (read from a real match scene: both
// formations of ten with their limbs, the ball, both nets, walls and goals), described once and
// built twice: through the engine (EngineMatch) and straight on Bullet (BareMatch). Both drive it
// with the same motion, step by step, knock-outs included.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bench_physics {

// A node of the placement hierarchy (formation roots, footballers, limbs, props).
struct Node {
    int parent = -1;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1, 0, 0, 0};
    glm::vec3 localScale{1.0f};
    std::string name;
};

enum class ShapeKind { Box, Sphere, Capsule };
enum class Motion { Static, Kinematic, Dynamic };

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};  // box: full size (unscaled, as the collider has it)
    float radius = 0.5f;   // sphere, capsule
    float height = 1.0f;   // capsule: full length along its axis, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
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
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool gravity = true;
    bool ccd = false;
    // The game leaves it out of collision while kinematic (an animated limb).
    bool outWhileKinematic = false;
    bool eventListener = false;  // carries a contact relay in the game (ball, body colliders)
};

struct Joint {
    int body = -1;       // the limb that carries the joint
    int connected = -1;  // the body it hangs from, or -1 (the world)
    glm::vec3 anchor{0.0f}, axis{1, 0, 0}, swingAxis{0, 1, 0};
    float twist = 20.0f, swing1 = 45.0f, swing2 = 45.0f;
};

// A goal net's cloth, pushed only by the ball.
struct Cloth {
    int node = -1;
    glm::vec2 size{9.0f, 3.66f};
    glm::ivec2 resolution{19, 8};
    std::uint32_t pinnedEdges = 0;  // ClothNet edge bits
    float mass = 0.6f;
    float stiffness = 0.5f;
    float damping = 0.12f;
};

struct Rig {
    int root = -1;           // the footballer's node
    int thigh[2], arm[2];    // animated limb nodes
    std::vector<int> limbs;  // bodies of the jointed limbs
    std::vector<int> nodes;  // every node below the footballer (put back when it stands)
    int bodyCollider = -1;   // body index of its "PlayerCollider"
    float phase = 0.0f;
    bool limp = false;
    glm::vec3 limpAt{0.0f};  // where it lies (world), while limp
};

// What changes at a step besides the placements.
struct StepEvents {
    int fall = -1;   // rig that goes limp
    int stand = -1;  // rig that gets up (its nodes are back at their rest placement)
};

struct MatchScene {
    std::vector<Node> nodes;
    std::vector<Node> rest;  // the nodes as built
    std::vector<Body> bodies;
    std::vector<Joint> joints;
    std::vector<Cloth> cloths;
    std::vector<Rig> rigs;
    int formation[2] = {-1, -1};
    int ball = -1;  // body index
    int clothSpheres = 0;

    // Loads the game's match scene (a full side of ten each) and reads its physics.
    static MatchScene FromMatchScene();

    // Moves formation roots and swings the limbs for step `i`; returns the nodes whose local
    // placement changed (the same set in both drivers). A footballer falls every so often and
    // gets up 3 s later.
    const std::vector<int>& Animate(int step, StepEvents& events);
    // The ball is kicked every so often, the same way in both worlds.
    static bool KickAt(int step, glm::vec3& impulse);
    // A node's world placement from the nodes as they are now.
    glm::mat4 World(int n) const;

private:
    std::vector<int> _moved;
};

}  // namespace bench_physics
