/*
 * Converts between byte encodings and UTF-8 and walks text line by line. Decoders choose the
 * encoding from a byte-order mark or, in DecodeText only, from whether the bytes are valid UTF-8,
 * and they build their output with AppendUtf8. ValidUtf8From is the one strict UTF-8 check, used
 * by DecodeText, IsValidUtf8 and EncodeWindows1252. The Windows-1252 encoder and decoder share one
 * table for the bytes 0x80..0x9F. SplitLines collects what ForEachLine hands out, so both split
 * lines the same way.
 */
#include "platform/services/TextFile.h"

#include "platform/services/SysUtils.h"

#include <cstdint>

void AppendUtf8(std::string& out, char32_t cp)
{
    // Code points past U+10FFFF and surrogate halves have no UTF-8 form, so they are written as
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Checks s starting at byte from, so a byte-order mark can be skipped without copying.
bool ValidUtf8From(std::string_view s, size_t from)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = from, n = s.size();
    while (i < n) {
        const unsigned char c = p[i];
        int len;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte in lead position, or a lead byte 0xF8..0xFF, is invalid.
            return false;
        }
        // A sequence cut off by the end of the text fails.
        if (i + static_cast<size_t>(len) > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Overlong forms fail (C0 80 encodes 0 in two bytes), as do surrogates and values past
        // U+10FFFF.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80..0x9F (0 = unassigned).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string FromUtf16(const std::string& b, size_t from, bool bigEndian)
{
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    auto unit = [&](size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((p[i] << 8) | p[i + 1])
                         : static_cast<char16_t>((p[i + 1] << 8) | p[i]);
    };
    size_t i = from;
    // Reads whole 16-bit units only; an odd trailing byte is dropped.
    while (i + 1 < b.size()) {
        char32_t u = unit(i);
        i += 2;
        // A high surrogate combines with a following low one: D83D DE00 gives
        // 0x10000+(0x3D<<10)+0x200 = U+1F600. A high one without its partner becomes U+FFFD, and
        // the next unit is then decoded on its own.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < b.size()) {
                const char32_t lo = unit(i);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    i += 2;
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    continue;
                }
            }
            u = 0xFFFD;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

} // namespace

std::string DecodeText(const std::string& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    if (b.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        // Declared UTF-8: keep it, replacing what is not valid.
        if (ValidUtf8From(b, 3)) return b.substr(3);
    } else if (b.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        return FromUtf16(b, 2, false);
    } else if (b.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        return FromUtf16(b, 2, true);
    } else if (ValidUtf8From(b, 0)) {
        return b;
    }
    // Reached for a UTF-8 mark whose remaining bytes are invalid, and for unmarked text that is
    // not valid UTF-8; the mark is dropped so its three bytes are not decoded as Windows-1252
    // characters.
    const size_t from = (b.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ? 3 : 0;
    return DecodeWindows1252(from ? b.substr(from) : b);
}

std::string DecodeWindows1252(std::string_view b)
{
    std::string out;
    out.reserve(b.size());
    for (const char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // ASCII copies through. Bytes 0x80..0x9F go through the table, and an unassigned (0) entry
        // keeps the byte's own value. Bytes from 0xA0 up equal their code points, so 0xE9 becomes
        // U+00E9 (C3 A9).
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string DecodeAnsiOrMarkedText(const std::string& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    // Only a mark decides: unmarked bytes that happen to be valid UTF-8, such as C3 A9, still
    // decode as two characters, U+00C3 and U+00A9.
    const bool marked = (b.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ||
                        (b.size() >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF)));
    return marked ? DecodeText(b) : DecodeWindows1252(b);
}

std::string EncodeUtf16LE(const std::string& utf8)
{
    // Goes through Utf8ToWide, so a character beyond U+FFFF becomes two units; each unit is
    // written low byte first, so 'A' becomes 41 00.
    const std::u16string w = Utf8ToWide(utf8);
    std::string out;
    out.reserve(w.size() * 2);
    for (const char16_t u : w) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&](size_t, std::string_view line) {
        // Always answers true, so every line is collected.
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

void ForEachLine(std::string_view text, const std::function<bool(size_t, std::string_view)>& Line)
{
    size_t index = 0, start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        // Reports the line before its terminator; an answer of false stops at once, skipping even
        // an unterminated last line.
        if (!Line(index++, text.substr(start, i - start))) return;
        // CR directly followed by LF ends a single line, so "a\r\n\r\nb" yields "a", "", "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last terminator forms a final line; text ending in a terminator adds none,
    // and the answer to this call is unused.
    if (start < text.size()) Line(index, text.substr(start));
}

bool IsValidUtf8(std::string_view s) { return ValidUtf8From(s, 0); }

std::string EncodeWindows1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One character: its length from the lead byte, valid only when
        // ValidUtf8From accepts it on its own.
        const size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        const std::string one = utf8.substr(i, len);
        if (len == 1 || one.size() != len || !ValidUtf8From(one, 0)) {
            out += '?';
            ++i;
            continue;
        }
        char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        i += len;
        char byte = '?';
        // U+00A0..U+00FF map to the same byte values (U+00E9 to 0xE9). Others are looked up in the
        // table, skipping its zero entries, so U+0080..U+009F and any unlisted character become
        // '?'.
        if (cp >= 0xA0 && cp <= 0xFF) {
            byte = static_cast<char>(cp);
        } else {
            for (unsigned k = 0; k < 32; ++k)
                if (kCp1252High[k] != 0 && kCp1252High[k] == cp) byte = static_cast<char>(0x80 + k);
        }
        out += byte;
    }
    return out;
}
