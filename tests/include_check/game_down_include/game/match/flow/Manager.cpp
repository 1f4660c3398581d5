#include "engine/core/Clock.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/Singleton.h"
#include "game/progress/UserStats.h"
