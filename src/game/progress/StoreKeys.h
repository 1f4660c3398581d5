#pragma once

namespace game::progress {

// Integer flags in the key-value store; never cleared once set.
struct StoreKeys {
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* MovedPlayer = "MovedPlayer";
    static constexpr const char* StadiumPanelClicked = "StadiumPanelClicked";
    static constexpr const char* LeaguePanelClicked = "LeaguePanelClicked";
};

}  // namespace game::progress
