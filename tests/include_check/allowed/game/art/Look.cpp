#include "game/art/Look.h"
#include "engine/render/Mesh.h"
