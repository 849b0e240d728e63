#pragma once
// Character classes by the Unicode tables.

// A character of the Unicode number categories (decimal digits, letter
// numbers such as Roman numerals, other numbers such as superscripts).
bool IsNumberChar(char32_t c);
