#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// One stored text through the record's loader and the save round trip. Returns an empty text when
// every rule held, otherwise what broke. The fuzz target traps on a broken rule; the replay test
// reports it.
std::string RunRecordCase(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
