#pragma once
#include <SDL.h>
#include "engine/core/Clock.h"
#include "engine/render/Mesh.h"
