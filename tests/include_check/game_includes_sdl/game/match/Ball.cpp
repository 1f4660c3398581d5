#include <SDL.h>
#include "engine/core/Clock.h"
