// The checks of a row as the frame runs them: each column's own check at
// the column's place, the row checks before or after it, the first fault
// ending the walk, hidden columns left alone, and the whole-number reading
// of the range checks.
#include "RuleTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ULanguage::Text;

namespace {

// Reasons the checks below give (any texts of the table will do).
constexpr int Reason_A = 2145, Reason_B = 2146, Reason_C = 2147;

// A table of four text columns (column 1 the key) and one grid, without a
// row prefix: a fault reads row number + reason + what follows.
TRuleWindowDesc Table(std::vector<TRuleColumn> columns, std::vector<TRuleRowCheck> checks)
{
    TRuleWindowDesc d;
    d.root = "Checks";
    TRuleGridDesc g;
    g.rows = 4;
    g.columns = std::move(columns);
    g.checks = std::move(checks);
    d.grids.push_back(std::move(g));
    return d;
}

TRuleColumn Column(const char* attr) { return Rule_Text(-1, -1, attr, 60, clWindow); }

} // namespace

TEST(RuleFrameChecks, OwnChecksRunInColumnOrderWithTheRowChecksAroundThem)
{
    std::vector<std::string> log;
    bool failThird = false;
    // An own check that writes down when it runs and passes (the third
    // one fails when asked to).
    const auto own = [&](const std::string& name) {
        return [&log, &failThird, name](const std::string&) {
            log.push_back(name);
            return !(failThird && name == "own 3");
        };
    };
    const auto rowCheck = [&](const std::string& name) {
        return [&log, name](TRuleRow& r) -> std::optional<TRuleFault> {
            log.push_back(name + " row " + std::to_string(r.Row()));
            return std::nullopt;
        };
    };
    // Declared out of their order: the places decide.
    RuleTables t(Table({Column("A").Checked(own("own 1"), Reason_A), Column("B"),
                        Column("C").Checked(own("own 3"), Reason_B), Column("D").Checked(own("own 4"), Reason_C)},
                       {{4, rowCheck("after 4"), After_Own_Check},
                        {3, rowCheck("after 3"), After_Own_Check},
                        {3, rowCheck("before 3, first")},
                        {1, rowCheck("before 1")},
                        {2, rowCheck("at 2")},
                        {3, rowCheck("before 3, second")}}),
                 "checks.xml");
    t.Fill(0, 1, {{1, "a"}});
    t.Fill(0, 2, {{1, "b"}});

    const auto rowOrder = [](int row) {
        const std::string r = " row " + std::to_string(row);
        return std::vector<std::string>{"before 1" + r, "own 1", "at 2" + r, "before 3, first" + r,
                                        "before 3, second" + r, "own 3", "after 3" + r, "own 4", "after 4" + r};
    };
    std::vector<std::string> expected = rowOrder(1);
    for (const std::string& s : rowOrder(2)) expected.push_back(s);  // row 3 has no key: the list ends
    EXPECT_EQ(t.Fault(), "");
    EXPECT_EQ(log, expected);

    // The first failing check ends the walk: nothing after it runs, on
    // this row or the next.
    log.clear();
    failThird = true;
    EXPECT_EQ(t.Fault(), "1" + Text(Reason_B));
    expected = rowOrder(1);
    expected.resize(6);
    EXPECT_EQ(log, expected);
}

TEST(RuleFrameChecks, AFailingRowCheckStopsBeforeTheColumnsOwnCheck)
{
    RuleTables t(Table({Column("A"), Column("B").Checked(URuleFiles::TRange{0, 9}, Reason_B)},
                       {{2, [](TRuleRow& r) -> std::optional<TRuleFault> {
                             if (r.Cell(2) == "x") return r.Fault(Reason_A);
                             return std::nullopt;
                         }}}),
                 "checks.xml");
    t.Fill(0, 1, {{1, "k"}, {2, "x"}});
    EXPECT_EQ(t.Fault(), "1" + Text(Reason_A));
    t.Fill(0, 1, {{2, "10"}});
    EXPECT_EQ(t.Fault(), "1" + Text(Reason_B));
}

TEST(RuleFrameChecks, AHiddenColumnsOwnCheckIsNotRun)
{
    TRuleColumn hidden = Column("B").Checked(URuleFiles::TRange{0, 9}, Reason_B);
    hidden.hidden = true;
    RuleTables t(Table({Column("A"), hidden, Column("C").Checked(Cell_Not_Blank, Reason_C)}, {}), "checks.xml");
    t.Fill(0, 1, {{1, "k"}, {2, "not a number"}, {3, "c"}});
    EXPECT_EQ(t.Fault(), "");
    // The column shown again, its check is back.
    t.G().UnHideColumn(2);
    EXPECT_EQ(t.Fault(), "1" + Text(Reason_B));
    // The same holds for a test.
    t.Fill(0, 1, {{2, "5"}, {3, "  "}});
    EXPECT_EQ(t.Fault(), "1" + Text(Reason_C));
    t.G().HideColumn(3);
    EXPECT_EQ(t.Fault(), "");
}

TEST(RuleFrameChecks, RangeChecksReadWholeNumbersAsEveryRuleCheckDoes)
{
    constexpr URuleFiles::TRange small{0, 20}, wide{0, 4294967295LL};
    RuleTables t(Table({Column("A"), Column("Small").Checked_With_Limit(small, Reason_B),
                        Column("Wide").Checked(wide, Reason_C)},
                       {}),
                 "checks.xml");
    struct Case {
        const char* small;
        const char* wide;
        const char* fault;  // "B": the small column's (with its limit), "C": the wide one's
    };
    const Case cases[] = {
        {"20", "4294967295", ""},
        {"$14", "0x0", ""},        // hexadecimal after "$" or "0x"
        {"  7", "x10", ""},        // leading blanks are skipped, "x" starts hexadecimal too
        {"+0", "-0", ""},
        {"21", "0", "B"},
        {"7 ", "0", "B"},          // a trailing blank makes it no number
        {"", "0", "B"},
        {"-1", "0", "B"},
        {"2147483648", "0", "B"},  // beyond 32 bits is outside too
        {"abc", "0", "B"},
        {"0", "4294967296", "C"},
        {"0", "-1", "C"},
        {"0", "9223372036854775808", "C"},  // beyond 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.small) + " / " + c.wide);
        t.Fill(0, 1, {{1, "k"}, {2, c.small}, {3, c.wide}});
        const std::string fault = c.fault;
        EXPECT_EQ(t.Fault(), fault.empty()  ? ""
                             : fault == "B" ? "1" + Text(Reason_B) + "20"
                                            : "1" + Text(Reason_C));
    }
}

TEST(RuleFrameChecks, ARowCheckStandsAtADataColumn)
{
    const TRuleCheck passes = [](TRuleRow&) -> std::optional<TRuleFault> { return std::nullopt; };
    TExColumnGrid grid;
    const auto frameWithCheckAt = [&](int at) {
        TRuleFrame(Table({Column("A"), Column("B")}, {{at, passes}}), {&grid}, [] { return std::string(); });
    };
    EXPECT_THROW(frameWithCheckAt(0), EListError);
    EXPECT_THROW(frameWithCheckAt(3), EListError);
    EXPECT_NO_THROW(frameWithCheckAt(2));
}
