#include "game/progress/MatchPay.h"

#include <cmath>
#include <limits>

namespace game::progress {

std::int32_t MatchPay(const GameData& data, std::int32_t stadiumLevel, std::int32_t ticketsLevel,
                      float base) {
    const float pay = data.GetStadiumBenefit(stadiumLevel) * data.GetTicketBenefit(ticketsLevel) * base;
    if (std::isnan(pay)) return 0;
    // 2^31 is exactly representable as a float; anything at or above it is past the range.
    if (pay >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (pay <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(pay));
}

}  // namespace game::progress
