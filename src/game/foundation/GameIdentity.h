#pragma once

#include "engine/app/AppIdentity.h"

namespace game::foundation {

// The game's name and its files. The data folder's name and the file names are those players'
// folders already have: changing one loses their progress.
engine::app::AppIdentity GameIdentity();

}  // namespace game::foundation
