#include "widgets/GridFilter.h"

#include "widgets/GridParsers.h"

#include "platform/services/SysUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// Deeper groups than this are not evaluated: the expression does not match.
constexpr int kMaxGroupDepth = 64;
// Operands compare over at most this many characters.
constexpr size_t kMaxOperand = 255;

bool ContainsChar(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// Operand after the first `op` of the term; `inclusive` is set by a
// following "=". Blanks and "&"/"|" end it unless inside double quotes.
std::string ReadOperand(std::string_view t, char op, bool& inclusive)
{
    size_t i = t.find(op) + 1;
    inclusive = false;
    if (i < t.size() && t[i] == '=') {
        inclusive = true;
        ++i;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    std::string r;
    bool quoted = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ' ' || c == '&' || c == '|')) break;
        r += c;
    }
    if (!r.empty() && r.front() == '"') r.erase(0, 1);
    if (!r.empty() && r.back() == '"') r.pop_back();
    if (r.size() > kMaxOperand) r.resize(kMaxOperand);
    return r;
}

bool IsFilterNumber(std::string_view s, double& v)
{
    // The text with the locale's separators as the number reader takes it
    // (DotDecimalText), in place for a short one.
    const TFormatSettings& fs = FormatSettings();
    // A plain whole number (most number cells): digits after an optional
    // minus, no separator of the locale among them, and so never a date.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!s.empty() && s.size() <= 15 && !digit(fs.ThousandSeparator) && !digit(fs.DecimalSeparator) &&
        !digit(fs.DateSeparator) && fs.ThousandSeparator != '-' && fs.DecimalSeparator != '-') {
        const bool minus = s[0] == '-';
        std::uint64_t whole = 0;
        size_t i = minus ? 1 : 0;
        const size_t from = i;
        while (i < s.size() && digit(s[i])) whole = whole * 10 + static_cast<std::uint64_t>(s[i++] - '0');
        if (i == s.size() && i > from) {
            v = minus ? -static_cast<double>(whole) : static_cast<double>(whole);
            return true;
        }
    }
    char dotted[64];
    if (s.size() <= sizeof dotted) {
        size_t n = 0;
        for (char c : s) {
            if (c == fs.ThousandSeparator) continue;
            dotted[n++] = c == fs.DecimalSeparator ? '.' : c;
        }
        if (!TryDotTextToFloat(std::string_view(dotted, n), v)) return false;
    } else if (!TryDotTextToFloat(DotDecimalText(s), v)) {
        return false;
    }
    // A date needs two date separators: most numbers are not worth asking.
    int separators = 0;
    for (char c : s)
        if (c == fs.DateSeparator && ++separators == 2) break;
    if (separators < 2) return true;
    TDateTime dt = 0;
    return !ParseDateTimeText(s, dt);
}

// Characters compared by the matchers on this thread (FilterMatchSteps).
thread_local std::uint64_t t_matchSteps = 0;

// Wildcard matcher. Each "*" run hands the rest of the pattern to a
// sub-match against every tail of the value; the sub-match of a run depends
// only on where in the value it starts, so the answers are computed once per
// run and value position, last run first (no exponential backtracking, no
// recursion).
class WildcardMatcher {
public:
    WildcardMatcher(std::string_view p, std::string_view v) : p_(p), v_(v)
    {
        for (size_t i = 0; i < p_.size(); ++i)
            if (p_[i] == '*' && (i == 0 || p_[i - 1] != '*')) {
                size_t e = i;
                while (e < p_.size() && p_[e] == '*') ++e;
                runStart_.push_back(i);
                runEnd_.push_back(e);
            }
        const size_t nv = v_.size() + 1;
        anyTail_.assign(runStart_.size(), std::vector<char>(nv, 0));
        for (size_t r = runStart_.size(); r-- > 0;) {
            std::vector<char>& t = anyTail_[r];
            // anyTail[r][j]: some tail starting at or after j matches the
            // pattern after run r.
            bool any = false;
            for (size_t j = nv; j-- > 0;) {
                any = any || Walk(runEnd_[r], j);
                t[j] = any ? 1 : 0;
            }
        }
    }

    bool Match()
    {
        const bool ok = Walk(0, 0);
        t_matchSteps += steps_;
        return ok;
    }

private:
    bool Walk(size_t ti, size_t vj)
    {
        bool ok = true, negate = false;
        const size_t nt = p_.size(), nv = v_.size();
        while (ok && !(ti == nt && vj == nv)) {
            ++steps_;
            if (ti == nt) {
                ok = false;
                break;
            }
            const char c = p_[ti];
            if (c == '!') {
                negate = true;
                ++ti;
            } else if (c == '"') {
                ++ti;
            } else if (c == '*') {
                const size_t r = static_cast<size_t>(
                    std::lower_bound(runStart_.begin(), runStart_.end(), ti) - runStart_.begin());
                ok = anyTail_[r][vj] != 0;
                break;
            } else if (vj == nv) {
                ok = false;
            } else if (c == '?' || c == v_[vj]) {
                ++ti;
                ++vj;
            } else {
                ok = false;
            }
        }
        return negate ? !ok : ok;
    }

    std::string_view p_, v_;
    std::vector<size_t> runStart_, runEnd_;
    std::vector<std::vector<char>> anyTail_;
    std::uint64_t steps_ = 0;
};

} // namespace

std::string StripUnquotedBlanks(std::string_view s)
{
    std::string r;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        if (c == ' ' && !quoted) continue;
        r += c;
    }
    return r;
}

char FirstUnquotedCharOf(const TCharSet& set, std::string_view s, int& pos)
{
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && std::find(set.begin(), set.end(), c) != set.end()) {
            pos = static_cast<int>(i) + 1;
            return c;
        }
    }
    pos = -1;
    return 0;
}

int ClosingParenPos(std::string_view s)
{
    int open = 0, close = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++open;
        if (s[i] == ')') {
            ++close;
            if (open == close) return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::uint64_t FilterMatchSteps() { return t_matchSteps; }

bool MatchWildcard(std::string_view pattern, std::string_view value)
{
    return WildcardMatcher(pattern, value).Match();
}

// --- a term --------------------------------------------------------------------------------

// One side of a comparison term, read once: the operand as a number, a
// date and a text (a value compares as the first of these both can be).
struct TFilterTerm::Operand {
    bool Present = false;
    bool Inclusive = false;
    std::string Text;
    bool IsNumber = false;
    double Number = 0;
    bool IsDate = false;
    TDateTime Date = 0;

    void Read(std::string_view t, char op)
    {
        Present = true;
        Text = ReadOperand(t, op, Inclusive);
        IsNumber = IsFilterNumber(Text, Number);
        IsDate = ParseDateTimeText(Text, Date);
    }
    // Sign of value - operand.
    int Compare(std::string_view v) const
    {
        double a = 0;
        if (IsNumber && IsFilterNumber(v, a)) return a < Number ? -1 : (a > Number ? 1 : 0);
        TDateTime da = 0;
        if (IsDate && ParseDateTimeText(v, da)) return da < Date ? -1 : (da > Date ? 1 : 0);
        const std::string_view x = v.substr(0, std::min(v.size(), kMaxOperand));
        const int c = x.compare(Text); // char_traits<char> compares as unsigned
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
};

TFilterTerm::TFilterTerm(std::string_view t) : FPattern(t)
{
    FBang = ContainsChar(t, '!');
    FCaret = ContainsChar(t, '^');
    FAmp = ContainsChar(t, '&');
    if (ContainsChar(t, '>')) {
        FGt = std::make_unique<Operand>();
        FGt->Read(t, '>');
    }
    if (ContainsChar(t, '<')) {
        FLt = std::make_unique<Operand>();
        FLt->Read(t, '<');
    }
    // A pattern of literal characters and "*" alone is matched by finding
    // its pieces in order; "?", "!" and quotes take the full matcher.
    FStarsOnly = t.find_first_of("?!\"") == std::string_view::npos;
    if (FStarsOnly) {
        size_t from = 0;
        for (;;) {
            const size_t star = t.find('*', from);
            FPieces.emplace_back(t.substr(from, star == std::string_view::npos ? std::string_view::npos : star - from));
            if (star == std::string_view::npos) break;
            from = star + 1;
        }
    }
}

TFilterTerm::~TFilterTerm() = default;
TFilterTerm::TFilterTerm(TFilterTerm&&) noexcept = default;
TFilterTerm& TFilterTerm::operator=(TFilterTerm&&) noexcept = default;

bool TFilterTerm::MatchPattern(std::string_view v) const
{
    if (!FStarsOnly) return MatchWildcard(FPattern, v);
    // Pieces between the stars: the first starts the value, the last ends
    // it, those between follow each other in order (the earliest place of
    // each leaves the most room for the rest).
    if (FPieces.size() == 1) {
        t_matchSteps += std::min(v.size(), FPieces.front().size());
        return v == FPieces.front();
    }
    const std::string& head = FPieces.front();
    const std::string& tail = FPieces.back();
    if (v.size() < head.size() + tail.size()) return false;
    t_matchSteps += head.size() + tail.size();
    if (v.compare(0, head.size(), head) != 0) return false;
    if (v.compare(v.size() - tail.size(), tail.size(), tail) != 0) return false;
    size_t at = head.size();
    const size_t end = v.size() - tail.size();
    for (size_t i = 1; i + 1 < FPieces.size(); ++i) {
        const std::string& piece = FPieces[i];
        if (piece.empty()) continue;
        const size_t found = v.substr(0, end).find(piece, at);
        t_matchSteps += (found == std::string_view::npos ? end : found) - at + piece.size();
        if (found == std::string_view::npos) return false;
        at = found + piece.size();
    }
    return true;
}

bool TFilterTerm::Match(std::string_view v) const
{
    bool gt = true, lt = true, gtEval = false, ltEval = false;
    if (FGt) {
        const int c = FGt->Compare(v);
        gt = FGt->Inclusive ? c >= 0 : c > 0;
        gtEval = true;
    }
    if (FLt) {
        const int c = FLt->Compare(v);
        lt = FLt->Inclusive ? c <= 0 : c < 0;
        ltEval = true;
    }
    if (FBang) {
        if (!FGt) gtEval = true;
        if (!FLt) ltEval = true;
    }
    if (FCaret && (gtEval || ltEval)) return lt || gt;
    if (FAmp && gtEval && ltEval) return lt && gt;
    if (FGt && gt) return true;
    if (FLt && lt) return true;
    return MatchPattern(v);
}

// --- an expression ---------------------------------------------------------------------------

// The expression read into the steps its left-to-right evaluation takes:
// each step a term or a group joined to the result so far by the operator
// before it (none for the first: the result becomes the step's). A step
// after a group is read and its answer discarded; it is left out. A group
// without its closing parenthesis, or nested too deep, never matches.
struct TFilterExpression::Node {
    struct Step {
        char Op = 0;
        std::unique_ptr<TFilterTerm> Term;
        std::unique_ptr<Node> Group;
    };
    bool Never = false;
    std::vector<Step> Steps;

    void Read(std::string_view expression, int depth)
    {
        if (depth > kMaxGroupDepth) {
            Never = true;
            return;
        }
        std::string s = StripUnquotedBlanks(Trim(expression));
        if (!s.empty() && s[0] == '=') s.erase(0, 1);
        static const TCharSet ops = {'(', ';', '^', '&', '|'};
        char prevOp = 0;
        auto add = [&](std::string_view term, std::unique_ptr<Node> group) {
            if (prevOp == '(') return;
            Step step;
            step.Op = prevOp;
            if (group)
                step.Group = std::move(group);
            else
                step.Term = std::make_unique<TFilterTerm>(term);
            Steps.push_back(std::move(step));
        };
        for (;;) {
            int pos = -1;
            const char op = FirstUnquotedCharOf(ops, s, pos);
            if (op == 0) break;
            if (s[0] == '(') {
                const int close = ClosingParenPos(s);
                if (close == 0) {
                    Never = true;
                    Steps.clear();
                    return;
                }
                auto group = std::make_unique<Node>();
                group->Read(std::string_view(s).substr(1, static_cast<size_t>(close) - 2), depth + 1);
                add({}, std::move(group));
                s.erase(0, static_cast<size_t>(close));
                prevOp = '(';
            } else {
                add(std::string_view(s).substr(0, static_cast<size_t>(pos) - 1), nullptr);
                s.erase(0, static_cast<size_t>(pos));
                prevOp = op;
            }
        }
        add(s, nullptr);
    }

    bool Match(std::string_view v) const
    {
        if (Never) return false;
        bool result = false;
        for (const Step& step : Steps) {
            auto pass = [&] { return step.Term ? step.Term->Match(v) : step.Group->Match(v); };
            switch (step.Op) {
            case 0: result = pass(); break;
            case '&': result = result && pass(); break;
            default: result = result || pass(); break;
            }
        }
        return result;
    }
};

TFilterExpression::TFilterExpression(std::string_view expression, bool caseSensitive)
    : FRoot(std::make_unique<Node>()), FCaseSensitive(caseSensitive)
{
    if (caseSensitive)
        FRoot->Read(expression, 0);
    else
        FRoot->Read(AnsiUpperCase(expression), 0);
}

TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

bool TFilterExpression::Match(std::string_view value) const
{
    if (FCaseSensitive) return FRoot->Match(value);
    return FRoot->Match(UpperForMatch(value));
}

std::string UpperForMatch(std::string_view s)
{
    // ASCII letters are all a text of ASCII has to change: the Unicode
    // mapping is asked only for the others.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return AnsiUpperCase(s);
    return UpperCase(s);
}

bool MatchFilterCondition(std::string_view t, std::string_view v) { return TFilterTerm(t).Match(v); }

bool MatchFilterTerm(std::string_view term, std::string_view value, bool caseSensitive)
{
    if (caseSensitive) return MatchFilterCondition(term, value);
    return MatchFilterCondition(AnsiUpperCase(term), UpperForMatch(value));
}

bool MatchFilterExpression(std::string_view expression, std::string_view value, bool caseSensitive)
{
    return TFilterExpression(expression, caseSensitive).Match(value);
}
