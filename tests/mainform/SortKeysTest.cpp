/*
 * Checks that numberSortKey turns number strings into keys whose plain string order matches
 * numeric order. A text that is no number gets the empty key, which sorts before every number.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "mainform/SortKeys.h"

namespace {

using mainform::numberSortKey;

QStringList sortedByKey(QStringList values) {
    // A stable sort keeps equal keys in input order. "New" gets the empty key, so it comes first.
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return numberSortKey(a) < numberSortKey(b);
    });
    return values;
}

TEST(SortKeys, InvertDigitsSwapsDigitsAndBlanksMinus) {
    EXPECT_EQ(mainform::InvertDigits("0123456789"), "9876543210");
    // Each digit d becomes 9 minus d, a minus sign becomes a space, and other characters are kept.
    EXPECT_EQ(mainform::InvertDigits("-1.5x"), " 8.4x");
}

TEST(SortKeys, KeysHaveTheFixedWidth) {
    // "12.5" gives 28 zeros, "12.", "5" and 29 zeros. A non-negative key is 61 characters long,
    // and a negative one is one character longer.
    EXPECT_EQ(numberSortKey("12.5"), QString(28, '0') + "12." + "5" + QString(29, '0'));
    EXPECT_EQ(numberSortKey("0").size(), 61);
    EXPECT_EQ(numberSortKey("-3").size(), 62);
    EXPECT_EQ(numberSortKey("New"), "");
    EXPECT_EQ(numberSortKey(""), "");
}

struct OrderCase {
    QStringList values;
    QStringList sorted;
};

class NumberOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NumberOrder, KeysOrderLikeNumbers) {
    EXPECT_EQ(sortedByKey(GetParam().values), GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(
    SortKeys, NumberOrder,
    ::testing::Values(OrderCase{{"10", "9", "2"}, {"2", "9", "10"}},
                      OrderCase{{"3", "New", "1", "2"}, {"New", "1", "2", "3"}},
                      OrderCase{{"5", "-3", "0", "-12"}, {"-12", "-3", "0", "5"}},
                      OrderCase{{"2.5", "2.25", "-0.5", "-0.25"},
                                {"-0.5", "-0.25", "2.25", "2.5"}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
