/*
 * Turns a final score into a result and that result into coins: GetReward classifies the score
 * with ResultOf, picks the base pay and leaves the benefits to MatchPay.
 */
#include "game/match/flow/MatchReward.h"

#include <cmath>
#include <limits>

#include "game/progress/MatchPay.h"
#include "game/progress/Saturating.h"

namespace game::match {

namespace {
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
}  // namespace

// Equal scores fall through to a draw, so 0-0 and 2-2 give the same result.
MatchResult ResultOf(glm::vec2 score) {
    if (score.x > score.y) return MatchResult::Win;
    if (score.x < score.y) return MatchResult::Loss;
    return MatchResult::Draw;
}

const char* ResultName(MatchResult result) {
    switch (result) {
        case MatchResult::Win:
            return "win";
        case MatchResult::Loss:
            return "loss";
        case MatchResult::Draw:
            break;
    }
    return "draw";
}

// The range is checked before the cast because casting an out-of-range float to an integer is
// undefined. The largest int32, 2147483647, has no exact float and rounds up to 2^31, hence the >=
// test. Example: -1.9 gives -1.
std::int32_t SaturatingInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly representable as a float; anything at or above it is past the range.
    if (value >= 2147483648.0f) return kMax;
    if (value <= -2147483648.0f) return kMin;
    return static_cast<std::int32_t>(std::trunc(value));
}

std::int32_t AddCoins(std::int32_t coins, std::int32_t amount) {
    return progress::SaturatingAdd(coins, amount);
}

std::int32_t GetReward(const progress::GameData& data, std::int32_t stadiumLevel, std::int32_t ticketsLevel,
                       glm::vec2 score) {
    // Starts at the loss pay, so the Loss case has nothing to set.
    float base = progress::kLossPay;
    switch (ResultOf(score)) {
        case MatchResult::Win:
            base = progress::kWinPay;
            break;
        case MatchResult::Draw:
            base = progress::kDrawPay;
            break;
        case MatchResult::Loss:
            break;
    }
    return progress::MatchPay(data, stadiumLevel, ticketsLevel, base);
}

}  // namespace game::match
