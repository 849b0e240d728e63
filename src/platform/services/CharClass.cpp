/*
 * Classifies code points as Unicode numbers through Qt, rejecting values above U+10FFFF.
 */
#include "platform/services/CharClass.h"

#include <QChar>

bool IsNumberChar(char32_t c) { return c <= 0x10FFFF && QChar::isNumber(c); }
