/*
 * Hands out material ids from one atomic counter, starting at 1.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine::render {

std::uint64_t Material::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace engine::render
