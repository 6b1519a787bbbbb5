// How stored values become the texts cells display.

#include "platform/excel/xlsbook_p.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CellFormat, Numbers)
{
    struct Case {
        const char *name;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"whole number", 42.0, "42"},
        {"negative whole number", -3.0, "-3"},
        {"whole number beyond 32 bits", 123456789012.0, "123456789012"},
        {"1e20 in plain digits", 1e20, "100000000000000000000"},
        {"1e21 and beyond in exponent form", 1e21, "1e+21"},
        {"a tenth in its shortest form", 0.1, "0.1"},
        {"a third in round-trip form", 1.0 / 3.0, "0.3333333333333333"},
        {"small fraction", 1.5e-7, "1.5e-07"},
        {"infinity is no number a cell holds", std::numeric_limits<double>::infinity(), "#NUM!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(excel::detail::numberText(c.value), QString::fromLatin1(c.text));
    }
}

TEST(CellFormat, DatesAndTimes)
{
    using namespace excel::detail;
    // dateText turns an ISO date into year/month/day with slashes and no leading zeros in month or
    // day, and returns a text that is not a date unchanged.
    EXPECT_EQ(dateText(QStringLiteral("2024-03-05")), QStringLiteral("2024/3/5"));
    EXPECT_EQ(dateText(QStringLiteral("1999-12-31")), QStringLiteral("1999/12/31"));
    EXPECT_EQ(timeText(QStringLiteral("09:07:05")), QStringLiteral("9:07:05"));
    // dateTimeText keeps only hours and minutes, so 13:04:59 shows as 13:04, while timeText keeps
    // seconds and drops only the hour's leading zero.
    EXPECT_EQ(dateTimeText(QStringLiteral("2024-03-05 13:04:59")), QStringLiteral("2024/3/5 13:04"));
    EXPECT_EQ(dateText(QStringLiteral("not a date")), QStringLiteral("not a date"));
    // A code that errorText has no name for, such as 0x99, shows as #N/A.
    EXPECT_EQ(errorText(0x07), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(errorText(0x99), QStringLiteral("#N/A"));
}

TEST(CellFormat, ScanOfForeignBytesFindsNothing)
{
    EXPECT_TRUE(excel::detail::scanResultCells(QByteArray()).isEmpty());
    EXPECT_TRUE(excel::detail::scanResultCells(QByteArray(4096, '\xFF')).isEmpty());
    // Even these eight bytes at the start, followed by 1024 bytes of 0xFF, give no cells, as do
    // empty input and 4096 bytes of 0xFF.
    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(1024, '\xFF'));
    EXPECT_TRUE(excel::detail::scanResultCells(header).isEmpty());
}

}  // namespace
