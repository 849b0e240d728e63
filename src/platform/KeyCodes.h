#pragma once
// Key translation shared by the grid's window and the other controls: the
// platform's virtual key of a window-system key and the character a key
// press gives. Below both GridView and Controls, so neither includes the
// other for it.

#include "platform/Input.h"

#include <string>

// The platform's virtual key of a window-system key (Qt::Key value); keypad
// keys give the numeric-pad codes. 0 for keys without one.
int VirtualKeyFromQtKey(int qtKey, bool keypad);
// The window-system key (Qt::Key value) of a virtual key, for key events the
// program or its tests make: numeric-pad codes give the digits (the caller
// adds the keypad flag). 0 for keys without one.
int QtKeyFromVirtualKey(int vk);
// The window-system modifiers (Qt::KeyboardModifiers as an int) of a key
// event made from a virtual key: the shift state's, and the keypad flag for
// the numeric pad's keys.
int QtModifiersOfKey(TShiftState shift, int vk);
// The character a key press gives to KeyPress, 0 for none: text is what the
// window system typed (UTF-16), used unless a control character applies.
TKeyChar KeyPressChar(int vk, TShiftState shift, const std::u16string& text);
