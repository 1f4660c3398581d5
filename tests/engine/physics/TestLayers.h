#pragma once

// Layer numbers for the physics tests; the engine itself names none but Default.
struct TestLayers {
    static constexpr int Body = 1;
    static constexpr int Goal = 2;
    static constexpr int Ball = 3;
    static constexpr int Pickup = 4;
    static constexpr int Ground = 5;
    static constexpr int Figure = 6;
    static constexpr int Stand = 7;
    static constexpr int Limb = 8;  // collides with Default only, as the matrix starts
};
