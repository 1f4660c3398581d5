#include "game/foundation/Singleton.h"
#include "game/match/flow/GameplayManager.h"
