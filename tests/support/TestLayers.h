#pragma once

#include "engine/physics/LayerTable.h"

// Layer numbers and names for the physics tests; the engine itself names none but Default.
struct TestLayers {
    static constexpr int Body = 1;
    static constexpr int Goal = 2;
    static constexpr int Ball = 3;
    static constexpr int Pickup = 4;
    static constexpr int Ground = 5;
    static constexpr int Figure = 6;
    static constexpr int Stand = 7;
    static constexpr int Limb = 8;  // collides with Default only

    // The physics fixture registers this table before each test, as a game does at start.
    static void Register() {
        using engine::physics::Layers;
        engine::physics::LayerTable table;
        table.Name(Body, "Body")
            .Name(Goal, "Goal")
            .Name(Ball, "Ball")
            .Name(Pickup, "Pickup")
            .Name(Ground, "Ground")
            .Name(Figure, "Figure")
            .Name(Stand, "Stand")
            .Name(Limb, "Limb");
        table.matrix.CollideOnlyWith(Limb, Layers::MaskOf(Layers::Default));
        Layers::Register(table);
    }
};
