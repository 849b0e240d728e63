#pragma once
// Decoding of text files written by other tools (language files).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Bytes to UTF-8: a UTF-8 or UTF-16 (LE/BE) byte-order mark decides the
// encoding; without one, valid UTF-8 is taken as it is and anything else is
// read as Windows-1252. Invalid UTF-16 units become U+FFFD.
std::string DecodeText(const std::string& bytes);
// Splits at CR, LF or CR LF. A final line end adds no empty line.
std::vector<std::string> SplitLines(const std::string& text);
// The same lines one by one, none of them kept: Line(index, line) for each,
// in order, until it answers false.
void ForEachLine(std::string_view text, const std::function<bool(size_t, std::string_view)>& Line);
// True when the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view s);
// UTF-8 to Windows-1252 (the ANSI code page of the side files we write):
// every character it cannot hold, and every byte that is not valid UTF-8,
// becomes "?".
std::string EncodeWindows1252(const std::string& utf8);
// Windows-1252 bytes to UTF-8 (the five unassigned bytes keep their own
// code points).
std::string DecodeWindows1252(std::string_view bytes);
// Bytes of a file written as "ANSI" or Unicode to UTF-8: a UTF-8 or UTF-16
// (LE/BE) byte-order mark decides the encoding; without one the bytes are
// Windows-1252, whatever they look like.
std::string DecodeAnsiOrMarkedText(const std::string& bytes);
// UTF-8 to UTF-16LE units, low byte first, without a byte-order mark
// (invalid UTF-8 becomes U+FFFD).
std::string EncodeUtf16LE(const std::string& utf8);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
