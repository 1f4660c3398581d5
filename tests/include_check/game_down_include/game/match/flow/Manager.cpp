#include "game/progress/UserStats.h"
#include "game/formation/GridCalcs.h"
#include "game/foundation/Singleton.h"
#include "engine/core/Clock.h"
