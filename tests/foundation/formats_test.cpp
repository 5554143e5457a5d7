/*
 * Pins how dates, numbers and delimited lines are written and read, and which of these follow the
 * user's locale. A ScopedLocale sets the locale up to the end of its block; expectations outside
 * one rest on the locale that the tests start with.
 */
#include "foundation/dates.h"
#include "foundation/delimited.h"
#include "foundation/numbers.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

TEST(DatesTest, GeneralDateFollowsTheLocaleAndFixedPatternsDoNot)
{
    const DateTime date = dateOf("2024-03-05 14:07:09");
    for (const auto& [locale, text] : {std::pair{"en_US", "3/5/2024 2:07:09 PM"},
                                       {"de_DE", "05.03.2024 14:07:09"},
                                       {"ja_JP", "2024/03/05 14時07分09秒"}}) {
        const ScopedLocale user(locale);
        EXPECT_EQ(generalDate(date), text);
        EXPECT_EQ(formatDate(date, kExportDatePattern), "2024/03/05 14:07:09");
        EXPECT_EQ(formatDate(date, u"YYMMDDhhnnss"), "240305140709");
        EXPECT_EQ(mediumDate(date), "05-Mar-24");
    }
    // Back in the starting locale; a date at midnight is written without a time.
    EXPECT_EQ(generalDate(dateOf("2024-03-05")), "3/5/2024");
}

TEST(NumbersTest, HalvesRoundAwayFromZeroAsTheyAreWritten)
{
    // 0.35f is stored as about 0.34999999, yet must give 0.4: the shortest decimal form is
    // rounded, not the stored value. A negative number that rounds to zero loses its sign.
    const std::tuple<float, int, const char*> cases[] = {
        {0.5f, 0, "1"},     {2.5f, 0, "3"},     {-2.5f, 0, "-3"},      {0.35f, 1, "0.4"},   {1.005f, 2, "1.01"},
        {9.96f, 1, "10.0"}, {-0.04f, 1, "0.0"}, {100.f, 3, "100.000"}, {1e-30f, 2, "0.00"}, {1e10f, 0, "10000000000"}};
    for (const auto& [value, decimals, text] : cases)
        EXPECT_EQ(formatNumber(value, decimals), text);

    EXPECT_EQ(formatNumber(2.25f, DecimalFormat(10)), "2.25");
    EXPECT_EQ(RoundToStep(0.15f, 0.1f), 0.2f);
    EXPECT_EQ(RoundToStep(12, 5), 10);
    // -1 is nearest to the multiple 0, and a step of zero must give 0, not the NaN of a division.
    EXPECT_EQ(RoundToStep(-1, 5) + RoundToStep(3, 0), 0);
}

TEST(NumbersTest, OnlyFiniteNumbersParse)
{
    EXPECT_EQ(ParseSingle(" -1.5 "), -1.5f);
    for (const char* text : {"", "x", "1,5", "1,000", "1e99", "nan", "inf", "0x10"})
        EXPECT_FALSE(ParseSingle(text)) << text;

    // The eight digits are the bits of an IEEE 754 single: exponent 127 and fraction one half make
    // 1.5.
    EXPECT_EQ(HexToSingle("3FC00000"), 1.5f);
    for (const char* text : {"3FC0000", "3FC0000G", "-3C00000"})
        EXPECT_FALSE(HexToSingle(text)) << text;
}

TEST(NumbersTest, ADecimalCommaChangesTheListSeparator)
{
    EXPECT_EQ(GetListSeparator(), u',');
    const ScopedLocale german("de_DE");
    EXPECT_EQ(GetListSeparator(), u';');
    EXPECT_EQ(formatNumber(1234.5f, 1), "1234,5");
    EXPECT_EQ(ParseSingle("1,5"), 1.5f);
    EXPECT_EQ(ParseSingle("1.5"), 1.5f);
}

TEST(DelimitedTest, QuotesAndByteOrderMarkOnlyWhereNeeded)
{
    // The comma stays unquoted because the separator here is a semicolon.
    EXPECT_EQ(delimitedLine({"a b", "1,5", "x;y", "5\"", "l\nm", ""}, u';'), "a b;1,5;\"x;y\";\"5\"\"\";\"l\nm\";");
    EXPECT_EQ(exportBytes("abc"), "abc");
    EXPECT_EQ(exportBytes("é"), "\xEF\xBB\xBF\xC3\xA9");
}

} // namespace
} // namespace kt410
