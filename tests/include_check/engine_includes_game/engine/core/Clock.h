#pragma once
#include "engine/core/Clock.h"
#include "game/scenes/Scenes.h"
