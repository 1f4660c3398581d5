#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/foundation/SharedTypes.h"
#include "game/match/powerups/CollectableItemSlot.h"

namespace game::foundation {
class ObjectPooler;
class ResourcesPooler;
}  // namespace game::foundation

namespace game::match {

// Every value of an enumeration in ascending order, for the enumerations the game draws from.
template <class T>
struct EnumValues;
template <>
struct EnumValues<CollectablePowerUp> {
    static constexpr std::array<CollectablePowerUp, 5> values{
        CollectablePowerUp::BouncyBall, CollectablePowerUp::FireBall, CollectablePowerUp::MovementSpeed,
        CollectablePowerUp::FreezeOpponent, CollectablePowerUp::BigBall};
};

// Puts a power-up of a random kind into a random free place every `spawnCd` seconds of game time,
// from the match start to its end, and clears the pitch at the end.
class CollectablePowerUpSpawner : public engine::core::Component {
public:
    std::vector<engine::core::Ref<CollectableItemSlot>> slots;  // set in the scene
    float spawnCd = 1.0f;
    engine::core::RoutineHandle spawningJob;

    // Registers the five power-up pools.
    void Init() { setPooler(); }
    // The first attempt comes `spawnCd` seconds from now.
    void StartSpawning();
    // Takes every power-up off the pitch and stops spawning.
    void Stop();

    // A value of T drawn uniformly from the engine's seeded random source.
    template <class T>
    T GetRandomEnumValue() {
        const auto& values = EnumValues<T>::values;
        const int index = GetEngine().GetRandom().Range(0, static_cast<int>(values.size()));
        return values[static_cast<std::size_t>(index)];
    }

    bool IsSpawning() const { return IsRoutineRunning(spawningJob); }

private:
    void setPooler();
    void spawnNewPowerup();

    foundation::ResourcesPooler* _resourcesPooler = nullptr;
    engine::core::Ref<foundation::ObjectPooler> _pooler;
};

}  // namespace game::match
