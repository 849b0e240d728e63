// The office layer's column letters and number texts.

#include "platform/office/Office.h"

#include <gtest/gtest.h>

TEST(OfficeColumns, LettersAndNumbersGoBothWays)
{
    // Past two letters the letters go on as spreadsheets count them (AAA
    // after ZZ) up to the last column a sheet has, XFD.
    const struct {
        int column;
        const char* letters;
    } table[] = {{1, "A"},   {26, "Z"},    {27, "AA"},  {28, "AB"},   {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& t : table) {
        EXPECT_EQ(SpreadsheetColumnLetters(t.column), t.letters) << t.column;
        EXPECT_EQ(SpreadsheetColumnNumber(t.letters), t.column) << t.letters;
    }
    EXPECT_EQ(SpreadsheetColumnNumber("ab"), 28);
    for (const char* bad : {"", "A1", "XFE", "AAAA", "$A"}) EXPECT_EQ(SpreadsheetColumnNumber(bad), -1) << bad;
    EXPECT_EQ(SpreadsheetColumnLetters(0), "");
}

TEST(OfficeTables, ATableNameIsQuotedOrRefused)
{
    EXPECT_EQ(QuoteTableName("Orders 2024"), "[Orders 2024]");
    for (const char* bad : {"", "a]b", "x; DROP TABLE y", "tab\tname"})
        EXPECT_THROW(QuoteTableName(bad), EOfficeError) << bad;
}
