/*
 * Checks numeric conversions and formatting: whole-number conversions round halves to even, while
 * shown figures round halves away from zero; Val and IsNumeric parse text leniently, and dates,
 * times and numbers are formatted in US style.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "platform/Twips.h"
#include "platform/VbNum.h"

using namespace platform;

TEST(VbNum, RoundingAndInt)
{
    struct Case {
        double in;
        int32_t clng;
        double intPart;
    };
    // Halves go to the even neighbour in CLng (2.5→2, 3.5→4), while Int always goes down (-0.4→-1,
    // -2.5→-3).
    const Case cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -3}, {-3.5, -4, -4}, {0.5, 0, 0},
                          {1.5, 2, 1}, {2.4999, 2, 2}, {-0.4, 0, -1}, {7.5, 8, 7}, {12.5, 12, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(CLng(c.in), c.clng) << c.in;
        EXPECT_EQ(Int(c.in), c.intPart) << c.in;
    }
    // Out of range, CInt clamps to the largest 16-bit value rather than failing.
    EXPECT_EQ(CInt(40000.0), 32767);
    EXPECT_FALSE(FitsInt16(32767.5));  // rounds to 32768
    EXPECT_TRUE(FitsInt16(-32768.0));
    EXPECT_EQ(TwipsToPixels(22.5), 2);  // 1.5 px rounds to even
}

TEST(VbNum, ValAndIsNumeric)
{
    EXPECT_EQ(Val("  42abc"), 42);
    EXPECT_EQ(Val("-1.5e2x"), -150);
    EXPECT_EQ(Val("1 2 3"), 123);  // blanks inside a number are skipped
    EXPECT_EQ(Val("&HFF"), 255);
    // Four hex digits read as a signed 16-bit value, so all ones give -1.
    EXPECT_EQ(Val("&HFFFF"), -1);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val(""), 0);
    EXPECT_TRUE(IsNumeric(" 12.5 "));
    EXPECT_TRUE(IsNumeric("1,000"));
    EXPECT_TRUE(IsNumeric("-3"));
    EXPECT_FALSE(IsNumeric("12a"));
    EXPECT_FALSE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("."));
}

TEST(VbNum, UsFormats)
{
    EXPECT_EQ(FormatFixed(1234.5, 2), "1,234.50");
    EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
    // Shown figures round a half away from zero, unlike conversions to whole numbers.
    EXPECT_EQ(FormatFixed(5 / 40.0, 2), "0.13");
    EXPECT_EQ(FormatFixed(2.5, 0), "3");
    EXPECT_EQ(FormatFixed(-2.5, 0), "-3");
    EXPECT_EQ(FormatFixed(1.005, 2), "1.01");
    // Only a true half rounds up: 0.124999 stays at 0.12.
    EXPECT_EQ(FormatFixed(0.124999, 2), "0.12");
    // With false as the third argument, no thousands separator is shown.
    EXPECT_EQ(FormatFixed(1234.5, 1, false), "1234.5");
    EXPECT_EQ(FormatGeneral(0.5), "0.5");
    EXPECT_EQ(FormatGeneral(-12), "-12");
    // Very small values take exponent form, with a capital E and a two-digit exponent.
    EXPECT_EQ(FormatGeneral(1e-7), "1E-07");
    EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
    EXPECT_EQ(FormatLongDate(QDate(2026, 12, 13)), "Sunday, Dec 13 2026");
    EXPECT_EQ(FormatTimeAmPm(QTime(19, 5, 9)), "07:05:09 PM");
}
