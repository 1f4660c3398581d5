/*
 * Maps tag and layer enum values to their name strings; a value outside the enum gives an empty
 * string.
 */
#include "game/foundation/GameStrings.h"

namespace game::foundation {

std::string GameStrings::GetTag(TagValue tag) const {
    switch (tag) {
        case TagValue::Goal:
            return goalTag;
        default:
            return {};
    }
}

std::string GameStrings::GetLayer(LayerValue layer) const {
    switch (layer) {
        case LayerValue::Goal:
            return goalCollider;
        default:
            return {};
    }
}

}  // namespace game::foundation
