/*
 * Names the colours the art code draws with, as compile-time constants whose channels run from 0
 * to 1. Plain colours are vec3 and leave opacity to the user, while kNet and kIce are vec4 because
 * their alpha belongs to the look. Materials take some as tints, mesh builders bake others into
 * vertices, and the camera and sun read the sky, light and fog values. Meshes and materials that
 * are built once and kept pick a colour up at that moment. Being inline, the constants can sit in
 * a header included by many sources without clashing.
 */
#pragma once

#include <array>

#include <glm/glm.hpp>

// The game's colours in one place, so the look is tuned here and nowhere else.
namespace game::art::palette {

using glm::vec3;
using glm::vec4;

// Sky and light
inline constexpr vec3 kSkyHorizon{0.70f, 0.86f, 0.98f};
// BuildMatchCamera pairs this with kSkyHorizon for the gradient sky, the horizon as the clear
// colour and this as the zenith, so retune them as a pair.
inline constexpr vec3 kSkyZenith{0.26f, 0.55f, 0.93f};
inline constexpr vec3 kSunColor{1.00f, 0.96f, 0.88f};
inline constexpr vec3 kSkyAmbient{0.46f, 0.52f, 0.64f};
inline constexpr vec3 kGroundAmbient{0.30f, 0.30f, 0.26f};
// Kept close to kSkyHorizon (0.74, 0.86, 0.97 against 0.70, 0.86, 0.98), so that distant ground
// fades into the sky; if they drift apart, far scenery shows as a band against it.
inline constexpr vec3 kFog{0.74f, 0.86f, 0.97f};

// Pitch
inline constexpr vec3 kGrassLight{0.40f, 0.76f, 0.29f};
// Alternates with kGrassLight stripe by stripe; the gap of 0.05 to 0.09 per channel is what makes
// the mowing visible.
inline constexpr vec3 kGrassDark{0.33f, 0.67f, 0.24f};
inline constexpr vec3 kGrassOuter{0.29f, 0.58f, 0.22f};
inline constexpr vec3 kLine{0.97f, 0.98f, 0.96f};
inline constexpr vec3 kTrack{0.78f, 0.36f, 0.27f};  // running track round the bigger grounds
inline constexpr vec3 kGoalFrame{0.98f, 0.98f, 0.98f};
// Passed whole to the Net material, so 0.85 is the opacity of its tint, apart from the alpha
// painted in the net texture.
inline constexpr vec4 kNet{0.95f, 0.97f, 1.00f, 0.85f};

// Advertising boards: panels cycle through these, each with a white band
inline constexpr std::array<vec3, 6> kBoards = {{{0.12f, 0.40f, 0.86f},
                                                 {0.98f, 0.78f, 0.12f},
                                                 {0.90f, 0.22f, 0.25f},
                                                 {0.15f, 0.70f, 0.55f},
                                                 {0.55f, 0.28f, 0.82f},
                                                 {0.98f, 0.52f, 0.15f}}};

// Stadium
inline constexpr vec3 kConcrete{0.80f, 0.80f, 0.82f};
inline constexpr vec3 kConcreteDark{0.56f, 0.58f, 0.62f};
inline constexpr vec3 kSteel{0.85f, 0.87f, 0.90f};
inline constexpr vec3 kRoof{0.94f, 0.95f, 0.97f};
inline constexpr vec3 kWood{0.72f, 0.50f, 0.30f};
inline constexpr vec3 kTreeLeaves{0.22f, 0.55f, 0.24f};
inline constexpr vec3 kTreeLeavesLight{0.36f, 0.66f, 0.26f};
inline constexpr vec3 kTrunk{0.45f, 0.30f, 0.18f};
inline constexpr vec3 kLamp{1.00f, 0.98f, 0.85f};
inline constexpr vec3 kMeadow{0.42f, 0.66f, 0.30f};
inline constexpr vec3 kHillNear{0.36f, 0.58f, 0.36f};
inline constexpr vec3 kHillFar{0.50f, 0.66f, 0.58f};
// Seat colours per stadium level (1..5)
inline constexpr std::array<vec3, 5> kSeats = {{{0.20f, 0.45f, 0.85f},
                                                {0.85f, 0.25f, 0.25f},
                                                {0.18f, 0.35f, 0.75f},
                                                {0.55f, 0.25f, 0.70f},
                                                {0.95f, 0.70f, 0.15f}}};
// Spectators' shirts, picked at random (seeded) per seat
inline constexpr std::array<vec3, 8> kCrowd = {{{0.95f, 0.30f, 0.25f},
                                                {0.20f, 0.45f, 0.90f},
                                                {0.98f, 0.85f, 0.25f},
                                                {0.95f, 0.95f, 0.95f},
                                                {0.25f, 0.75f, 0.40f},
                                                {0.98f, 0.55f, 0.20f},
                                                {0.15f, 0.15f, 0.20f},
                                                {0.70f, 0.35f, 0.80f}}};

// Teams: the player in blue, the computer in red; the level decides trim and shade.
inline constexpr vec3 kPlayerKit{0.13f, 0.42f, 0.93f};
inline constexpr vec3 kPlayerKitDark{0.07f, 0.20f, 0.55f};
inline constexpr vec3 kOpponentKit{0.92f, 0.20f, 0.20f};
inline constexpr vec3 kOpponentKitDark{0.55f, 0.08f, 0.10f};
inline constexpr vec3 kShorts{0.96f, 0.96f, 0.97f};
// The outer braces belong to std::array and the next to the array inside it. The count is written
// by hand: a colour too many won't compile, while one too few leaves a black entry at the end.
inline constexpr std::array<vec3, 4> kSkin = {
    {{0.98f, 0.80f, 0.66f}, {0.87f, 0.64f, 0.46f}, {0.66f, 0.45f, 0.30f}, {0.45f, 0.30f, 0.20f}}};
inline constexpr std::array<vec3, 4> kHair = {
    {{0.15f, 0.10f, 0.07f}, {0.45f, 0.28f, 0.12f}, {0.92f, 0.78f, 0.40f}, {0.08f, 0.08f, 0.09f}}};
inline constexpr vec3 kBoots{0.12f, 0.12f, 0.14f};
// Rank marks per level 1..5: none, bronze, silver, gold, royal
inline constexpr vec3 kBronze{0.80f, 0.50f, 0.25f};
inline constexpr vec3 kSilver{0.85f, 0.88f, 0.92f};
inline constexpr vec3 kGold{1.00f, 0.80f, 0.18f};
inline constexpr vec3 kRoyal{0.55f, 0.20f, 0.80f};
inline constexpr vec3 kGem{0.20f, 0.85f, 0.95f};

// Ball and power-ups
inline constexpr vec3 kBallWhite{0.97f, 0.97f, 0.97f};
inline constexpr vec3 kBallBlack{0.10f, 0.10f, 0.12f};
inline constexpr vec3 kBouncy{0.25f, 0.90f, 0.45f};
inline constexpr vec3 kFire{1.00f, 0.45f, 0.10f};
// The Fire material adds a quarter of this as emission, about 0.25, 0.22, 0.08, over its kFire
// tint.
inline constexpr vec3 kFireCore{1.00f, 0.88f, 0.30f};
inline constexpr vec3 kSpeed{1.00f, 0.85f, 0.10f};
inline constexpr vec3 kFreeze{0.45f, 0.85f, 1.00f};
inline constexpr vec3 kBigBall{0.75f, 0.35f, 1.00f};
inline constexpr vec4 kIce{0.70f, 0.92f, 1.00f, 0.45f};
inline constexpr vec3 kPowerUpBase{1.00f, 1.00f, 1.00f};

// Formation board stands in the menu
inline constexpr vec3 kStandBase{0.95f, 0.95f, 0.97f};
inline constexpr vec3 kStandTop{0.30f, 0.62f, 0.98f};

}  // namespace game::art::palette
