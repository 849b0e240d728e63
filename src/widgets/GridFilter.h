#pragma once
// Matcher of the grid's filter and find expressions: comparisons with
// numbers, dates or text, wildcards, negation, and conditions joined by
// "&", "|" (also ";" and "^") and parentheses, evaluated left to right.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using TCharSet = std::vector<char>;

// A term of an expression read once (its comparisons, operands and
// pattern), to be matched against many values.
class TFilterTerm {
public:
    explicit TFilterTerm(std::string_view term);
    ~TFilterTerm();
    TFilterTerm(TFilterTerm&&) noexcept;
    TFilterTerm& operator=(TFilterTerm&&) noexcept;
    bool Match(std::string_view value) const;

private:
    struct Operand;
    bool MatchPattern(std::string_view value) const;
    std::string FPattern;
    std::unique_ptr<Operand> FGt, FLt;
    bool FBang = false, FCaret = false, FAmp = false;
    // The pattern has literal characters and "*" only: its pieces between
    // the stars.
    bool FStarsOnly = false;
    std::vector<std::string> FPieces;
};

// An expression read once, to be matched against many values (a filter
// pass over every row): the answers of MatchFilterExpression without
// reading the expression again for each value.
class TFilterExpression {
public:
    TFilterExpression(std::string_view expression, bool caseSensitive);
    ~TFilterExpression();
    TFilterExpression(TFilterExpression&&) noexcept;
    TFilterExpression& operator=(TFilterExpression&&) noexcept;
    bool Match(std::string_view value) const;

private:
    struct Node;
    std::unique_ptr<Node> FRoot;
    bool FCaseSensitive = true;
};

bool MatchFilterExpression(std::string_view expression, std::string_view value, bool caseSensitive);
// The text with its letters in upper case, as the matcher compares
// without case (Unicode letters too).
std::string UpperForMatch(std::string_view s);
bool MatchFilterTerm(std::string_view term, std::string_view value, bool caseSensitive);
bool MatchFilterCondition(std::string_view term, std::string_view value);
std::string StripUnquotedBlanks(std::string_view s);
// First character of `set` outside double quotes (0 when none); `pos` gets
// its 1-based position, -1 when none.
char FirstUnquotedCharOf(const TCharSet& set, std::string_view s, int& pos);
int ClosingParenPos(std::string_view s);
// Wildcard match ("*", "?", "!" negation, quotes skipped) of a whole term.
bool MatchWildcard(std::string_view pattern, std::string_view value);
// The characters the pattern matchers have compared on the calling thread
// so far: the work matching took, which a test holds to the value's length
// (a matcher that went back over the value would compare far more).
std::uint64_t FilterMatchSteps();
