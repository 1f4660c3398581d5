#pragma once

namespace game::formation {

// What the board hands to its drag and drop. The three layer fields hold a layer number, not a
// bit set: the queries turn layer n into the one-layer mask 1 << (n mod 32).
struct DragDropSystemParams {
    float SelectedItemYOffsetDistance = 0.0f;  // how far the dragged figure floats toward the camera
    float ItemDetectionRadius = 0.0f;          // sphere that finds a figure at the pointer
    int GroundLayer = 0;
    int ItemLayerMask = 0;
    int StandLayerMask = 0;
};

}  // namespace game::formation
