// Fuzzes the streaming XML scanner that reads grid XML files and workbook
// sheets. Input: one byte giving the size of the pieces the text arrives
// in (1 to 256), then the text. The same text in one piece must give the
// same tokens or the same refusal. Attributes are read at start tokens
// only: that is where the scanner hands them out (their views point into
// its buffer, which the next read may move).
#include "platform/XmlScanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Tokens(const std::string& text, std::size_t piece)
{
    std::size_t at = 0;
    TXmlScanner x([&](char* b, std::size_t n) {
        const std::size_t k = std::min({n, piece, text.size() - at});
        std::memcpy(b, text.data() + at, k);
        at += k;
        return k;
    });
    std::string out, run;
    try {
        for (TXmlScanner::TToken t; (t = x.Next()) != TXmlScanner::xtEndOfDocument;) {
            if (t == TXmlScanner::xtText) {
                run += x.Text();
                continue;
            }
            out += "[" + run + "]";
            run.clear();
            if (t == TXmlScanner::xtStart) {
                out += "<" + std::string(x.Name());
                for (const auto& a : x.Attributes()) out += " " + std::string(a.Name) + "=" + std::string(a.Value);
            } else {
                out += "</" + std::string(x.Name());
            }
            out += ">";
        }
    } catch (const EXmlScanError& e) {
        out += "[" + run + "] error " + e.what();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string whole = Tokens(text, text.size() + 1);
    // A refusal's line may differ by where the pieces let go of the text;
    // the tokens before it may not.
    const std::string pieces = Tokens(text, piece);
    const auto cut = [](const std::string& s) { return s.substr(0, s.find(" error ")); };
    if (cut(whole) != cut(pieces)) std::abort();
    return 0;
}
