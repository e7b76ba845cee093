/*
 * Pins the texts BigNumberConverter gives for amounts: whole numbers below a thousand, then a
 * scaled number with a suffix from K up to Non, and an empty string beyond that. The tests run
 * tables of inputs through ConvertBigNumber, and some call FormatFixed, which rounds to a fixed
 * count of decimals, directly. Many cases sit on borders where rounding and the choice of suffix
 * pull apart, so a change to either shows up here.
 */
#include "inventory/big_number_converter.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The number is a float, so a literal is rounded to single precision before the converter sees it.
struct Case {
    float number;
    const char* text;
};

TEST(BigNumberConverterTest, MoneyTextWithTwoDecimalsAndNoPrefix) {
    // 999.5 becomes 1000 without a suffix, since the amount itself is below a thousand and
    // rounding does not change that choice. Negative amounts get no suffix: -1500 stays a full
    // number with two decimals.
    const Case cases[] = {
        {0.0f, "0"},           {999.0f, "999"},
        {999.4f, "999"},       {999.5f, "1000"},
        {-250.0f, "-250"},     {1000.0f, "1.00K"},
        {1500.0f, "1.50K"},    {-1500.0f, "-1500.00"},
        {12345.0f, "12.35K"},  {999999.0f, "1000.00K"},
        {1000000.0f, "1.00M"}, {1234567.0f, "1.23M"},
        {2.5e9f, "2.50B"},     {1e33f, ""},
        {3e38f, ""},           {std::numeric_limits<float>::infinity(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberConverter::ConvertBigNumber(c.number, 2, ""), c.text) << c.number;
    }
}

TEST(BigNumberConverterTest, PrefixLeadsTheText) {
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(250.0f, 2, "$"), "$250");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(1500.0f, 2, "$"), "$1.50K");
    // An amount past the last suffix gives no text at all, so the prefix goes too.
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(1e34f, 2, "$"), "");
}

// The suffix comes from the single-precision logarithm: just under a power of ten, where that
// logarithm rounds up to it, the next suffix already starts.
TEST(BigNumberConverterTest, TheSuffixFollowsTheSinglePrecisionLogarithmAtEveryBoundary) {
    // 999999 has a logarithm just below 6 and stays in K, where 999.999 rounds to 1000.00.
    // 999999.5 is close enough for its logarithm to round to 6, which moves it to M. The literal
    // 999999999 is already 1e9 as a float.
    const Case cases[] = {
        {999999.0f, "1000.00K"}, {999999.9f, "1.00M"},    {999999.5f, "1.00M"},
        {999999.94f, "1.00M"},   {999999999.0f, "1.00B"}, {999990000.0f, "999.99M"},
        {9999.0f, "10.00K"},     {99999.0f, "100.00K"},
    };
    for (const Case& c : cases) {
        const std::string got = BigNumberConverter::ConvertBigNumber(c.number, 2, "");
        EXPECT_EQ(got, c.text) << c.number << " (single-precision logarithm "
                               << std::log10(c.number) << ")";
    }
}

TEST(BigNumberConverterTest, ExactPowersOfTenStartTheirSuffix) {
    // Non starts at 1e30 and has no successor at 1e33, so 1e32 is still written as 100.00Non.
    const Case cases[] = {
        {1e3f, "1.00K"},    {1e4f, "10.00K"},     {1e5f, "100.00K"},  {1e6f, "1.00M"},
        {1e9f, "1.00B"},    {1e10f, "10.00B"},    {1e12f, "1.00T"},   {1e15f, "1.00Qa"},
        {1e18f, "1.00Qi"},  {1e21f, "1.00Sex"},   {1e24f, "1.00Sep"}, {1e27f, "1.00Oct"},
        {1e30f, "1.00Non"}, {1e32f, "100.00Non"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberConverter::ConvertBigNumber(c.number, 2, ""), c.text) << c.number;
    }
}

TEST(BigNumberConverterTest, HalvesRoundAwayFromZero) {
    const Case cases[] = {
        {0.5f, "1"},   {1.5f, "2"}, {2.5f, "3"},  {-0.5f, "-1"},
        {-2.5f, "-3"}, {0.4f, "0"}, {-0.4f, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumberConverter::ConvertBigNumber(c.number, 2, ""), c.text) << c.number;
    }
    // 1125 / 1000 is exactly 1.125 in binary, so the half goes up; 1.005f lies below its text.
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(1125.0f, 2, ""), "1.13K");
    EXPECT_EQ(BigNumberConverter::FormatFixed(1.005f, 2), "1.00");
    EXPECT_EQ(BigNumberConverter::FormatFixed(-0.125f, 2), "-0.13");
    // The nearest float to 9.995 is slightly below it, so this rounds down.
    EXPECT_EQ(BigNumberConverter::FormatFixed(9.995f, 2), "9.99");
    EXPECT_EQ(BigNumberConverter::FormatFixed(99.9999f, 2), "100.00");
    EXPECT_EQ(BigNumberConverter::FormatFixed(0.25f, 2), "0.25");
    EXPECT_EQ(BigNumberConverter::FormatFixed(0.0f, 2), "0.00");
    // A negative value that rounds to zero carries no sign.
    EXPECT_EQ(BigNumberConverter::FormatFixed(-0.001f, 2), "0.00");
}

TEST(BigNumberConverterTest, DecimalCountIsHonoured) {
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12345.0f, 0, ""), "12K");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12345.0f, 1, ""), "12.3K");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12345.0f, 3, ""), "12.345K");
    // Below a thousand the decimal count plays no part.
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12.75f, 3, ""), "13");
    // A negative count is taken as none instead of failing.
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(12345.0f, -1, ""), "12K");
}

TEST(BigNumberConverterTest, NotANumberGivesNoText) {
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(std::nanf(""), 2, "$"), "");
    EXPECT_EQ(BigNumberConverter::ConvertBigNumber(-std::numeric_limits<float>::infinity(), 2, ""),
              "");
}

}  // namespace
