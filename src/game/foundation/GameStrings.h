/*
 * Holds the goal's tag and layer names and hands them out by enum value.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/foundation/Singleton.h"

namespace game::foundation {

class GameStrings : public Singleton<GameStrings> {
public:
    enum class TagValue : std::int32_t { Goal = 0 };
    enum class LayerValue : std::int32_t { Goal = 0 };

    static constexpr const char* goalCollider = "GoalCollider";
    // Tag and layer are separate constants that happen to hold the same text.
    static constexpr const char* goalTag = "GoalCollider";

    std::string GetTag(TagValue tag) const;
    std::string GetLayer(LayerValue layer) const;
};

}  // namespace game::foundation
