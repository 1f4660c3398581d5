// Coins and prices as the screens write them.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "game/foundation/NumberText.h"

namespace {

using game::foundation::GroupedNumber;
using game::foundation::ShortNumber;

TEST(NumberTextTest, ShortNumbersKeepSixDigitsThenCutToOneDecimalOfMillionsOrBillions) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999999, "999999"},  // six digits are written whole
        {1000000, "1M"},     // no ".0"
        {1250000, "1.2M"},   // 1.25 cut, not rounded
        {1999999, "1.9M"},   // never more than there is
        {12345678, "12.3M"},
        {123456789, "123M"},  // three digits of millions: the tenth adds nothing
        {999999999, "999M"},
        {1000000000, "1B"},
        {2147483647, "2.1B"},  // the largest coin count
        {-1500000, "-1.5M"},   // a damaged record's negative coins keep their sign
        {std::numeric_limits<std::int64_t>::min(), "-9223372036B"},  // no overflow taking its size
    };
    for (const Case& c : cases) EXPECT_EQ(ShortNumber(c.value), c.text) << c.value;
}

TEST(NumberTextTest, GroupedNumbersShowEveryDigitInThrees) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {2147483647, "2,147,483,647"}, {-1234, "-1,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.text) << c.value;
}

}  // namespace
