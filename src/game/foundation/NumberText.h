#pragma once

#include <cstdint>
#include <string>

namespace game::foundation {

// Coins and prices as a player reads them: whole up to six digits ("999999"), then in millions or
// billions with one decimal cut off, never rounded up ("1.2M", "2.1B", "123M"), so the text never
// promises more than there is.
std::string ShortNumber(std::int64_t value);

// Every digit, in groups of three ("2,147,483,647"), where a label has room for it.
std::string GroupedNumber(std::int64_t value);

}  // namespace game::foundation
