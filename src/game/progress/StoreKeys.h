#pragma once

namespace game::progress {

// Integer flags in the key-value store; never cleared once set.
struct StoreKeys {
    static constexpr const char* FirstTime = "FirstTime";
    static constexpr const char* MovedPlayer = "MovedPlayer";
    static constexpr const char* StadiumPanelClicked = "StadiumPanelClicked";
    static constexpr const char* LeaguePanelClicked = "LeaguePanelClicked";
    // Guidance: 1 once the first footballer was bought after the hints began (the "buy your first"
    // bubble is done); 1 while the team differs from the one that played last (League and Play
    // are pointed at), back to 0 when a match starts.
    static constexpr const char* HintBuyDone = "HintBuyDone";
    static constexpr const char* TeamChangedSinceMatch = "TeamChangedSinceMatch";
};

}  // namespace game::progress
