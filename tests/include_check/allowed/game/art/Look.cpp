#include "engine/render/Mesh.h"
#include "game/art/Look.h"
