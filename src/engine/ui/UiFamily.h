#pragma once

namespace engine::ui {

// The UI's family bits on core::Component (FamilyBits): the layout walk visits every component of
// every UI object each frame and tells these apart without dynamic_cast.
inline constexpr unsigned char kRectFamily = 1;
inline constexpr unsigned char kCanvasFamily = 2;
inline constexpr unsigned char kGraphicFamily = 4;

}  // namespace engine::ui
