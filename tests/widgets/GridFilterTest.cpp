#include "widgets/GridFilter.h"

#include "support/FormatGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GridFilter, ExpressionTable)
{
    FormatGuard fg('.', ',', '/', "d/M/yyyy");
    struct Case {
        const char* expr;
        const char* value;
        bool caseSensitive;
        bool match;
    } cases[] = {
        {">5&<10", "7", true, true},
        {">5&<10", "10", true, false},
        {">5 & <10", "5", true, false},
        {">=10", "10", true, true},
        {"<=10", "10", true, true},
        {"= >5", "6", true, true},
        {"= >5", "5", true, false},
        {"A|B", "B", true, true},
        {"A;B", "A", true, true},
        {"(A|B)&C", "A", true, false},
        {"(A|B)&C", "C", true, false},
        {"C|(A)", "C", true, true},
        {"abc*", "ABCD", false, true},
        {"abc*", "ABCD", true, false},
        {"*bc*", "abcd", true, true},
        {"a?c", "abc", true, true},
        {"a?c", "ac", true, false},
        {"!abc", "abc", true, false},
        {"!abc", "abd", true, true},
        {"!a*", "abc", true, false},
        {"a!b", "xyz", true, false},
        {"a*ab", "ab", true, false},
        {"a*b", "ab", true, true},
        {"", "", true, true},
        {"", "x", true, false},
        {">b", "c", true, true},
        {">b", "a", true, false},
        {"\"a|b\"", "a|b", true, true},
        {"\"a b\"", "a b", true, true},
        {"(((", "x", true, false},
        {"(a", "a", true, false},
        {"((a))", "a", true, true},
        {">1/2/2020", "2/2/2020", true, true},
        {">1/2/2020", "31/1/2020", true, false},
        {">9", "10", true, true}, // numbers, not text
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFilterExpression(c.expr, c.value, c.caseSensitive), c.match)
            << c.expr << " against " << c.value;
}

TEST(GridFilter, LocaleSeparators)
{
    FormatGuard fg(',', '.', '/', "d/M/yyyy");
    EXPECT_TRUE(MatchFilterExpression(">1.000,5", "1.200", true));
    EXPECT_FALSE(MatchFilterExpression(">1.000,5", "999,9", true));
    EXPECT_TRUE(MatchFilterExpression("<2,5", "2,25", true));
}

TEST(GridFilter, DeepNestingEndsWithoutMatch)
{
    const std::string deep = std::string(100000, '(') + "a" + std::string(100000, ')');
    EXPECT_FALSE(MatchFilterExpression(deep, "a", true));
    const std::string ok = std::string(20, '(') + "a" + std::string(20, ')');
    EXPECT_TRUE(MatchFilterExpression(ok, "a", true));
}

// Many stars cost no backtracking: the characters compared grow with the
// value's length as a single walk does (a walk that went back over the
// value would compare them again for every star). The general matcher
// ("?" in the pattern) fills one table row per star over the value.
TEST(GridFilter, ManyStarsFinishQuickly)
{
    std::string pattern, marked;
    for (int i = 0; i < 30; ++i) pattern += "*a", marked += "*a?";
    pattern += "*b";
    marked += "*b";
    const std::string value(1000, 'a');
    EXPECT_FALSE(MatchFilterExpression(pattern, value, true));
    EXPECT_TRUE(MatchFilterExpression(pattern, value + "b", true));
    EXPECT_TRUE(MatchFilterExpression(std::string(30, '*'), value, true));

    for (const std::size_t n : {std::size_t(2000), std::size_t(16000)}) {
        const std::string v(n, 'a');
        std::uint64_t before = FilterMatchSteps();
        EXPECT_FALSE(MatchFilterExpression(pattern, v, true));
        EXPECT_TRUE(MatchFilterExpression(pattern, v + "b", true));
        EXPECT_LE(FilterMatchSteps() - before, 2 * (n + pattern.size())) << n;

        before = FilterMatchSteps();
        EXPECT_FALSE(MatchFilterExpression(marked, v, true));
        EXPECT_TRUE(MatchFilterExpression(marked, v + "b", true));
        EXPECT_LE(FilterMatchSteps() - before, 2 * 31 * 4 * (n + marked.size())) << n;
    }
}

TEST(GridFilter, Helpers)
{
    EXPECT_EQ(StripUnquotedBlanks(" a b \" c d \" e"), "ab\" c d \"e");
    int pos = 0;
    EXPECT_EQ(FirstUnquotedCharOf({'&', '|'}, "\"a&b\"|c", pos), '|');
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(FirstUnquotedCharOf({'&'}, "\"a&b\"", pos), 0);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(ClosingParenPos("(a(b)c)d"), 7);
    EXPECT_EQ(ClosingParenPos("(a(b"), 0);
}

// Patterns of literal characters and stars alone are matched by finding
// their pieces in order; the general wildcard matcher must agree on every
// such pattern and value.
TEST(GridFilter, StarPatternsAgreeWithTheWildcardMatcher)
{
    auto all = [](const std::string& letters, size_t longest) {
        std::vector<std::string> out{""};
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i].size() < longest)
                for (char c : letters) out.push_back(out[i] + c);
        return out;
    };
    int failures = 0;
    for (const std::string& p : all("ab*", 5))
        for (const std::string& v : all("ab", 6))
            if (TFilterTerm(p).Match(v) != MatchWildcard(p, v) && ++failures <= 5)
                ADD_FAILURE() << "pattern \"" << p << "\" against \"" << v << "\"";
    EXPECT_EQ(failures, 0);
}

// An expression read once answers value after value as the table above
// does for one (nothing of a value stays behind for the next).
TEST(GridFilter, AnExpressionReadOnceAnswersValueAfterValue)
{
    FormatGuard fg('.', ',', '/', "d/M/yyyy");
    const TFilterExpression e(">5&<10|a*", false);
    const struct {
        const char* value;
        bool match;
    } cases[] = {{"7", true}, {"10", false}, {"abc", true}, {"x", false}, {"9.5", true}, {"5", false}, {"ABC", true}};
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) EXPECT_EQ(e.Match(c.value), c.match) << c.value;
}
