/*
 * Checks which typed strings count as numeric, with surrounding spaces allowed, and that rounding
 * sends an exact half to the nearest even whole number.
 */
#include <gtest/gtest.h>

#include "numbers/Numbers.h"

namespace {

TEST(Numbers, NumericTextAsTyped) {
    for (const char* yes : {"12", " 7 ", "2.5", "-3", ".5", "1e3"})
        EXPECT_TRUE(numbers::isNumeric(yes)) << yes;
    for (const char* no : {"", "-", "1a", "a1", "1.2.3", "--1"})
        EXPECT_FALSE(numbers::isNumeric(no)) << no;
}

TEST(Numbers, SlideNumbersRoundHalvesToEven) {
    EXPECT_EQ(numbers::roundHalfEven(2.5), 2);
    EXPECT_EQ(numbers::roundHalfEven(3.5), 4);
    EXPECT_EQ(numbers::roundHalfEven(4.4), 4);
}

}  // namespace
