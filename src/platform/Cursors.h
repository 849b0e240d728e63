#pragma once
// The program's own cursors (added to Screen.Cursors): a picture with a hot
// spot registered under a name, which
// then has a cursor number above 0 that controls take like the built-in
// ones (TControl::SetCursor).

#include "platform/Graphics.h"
#include "platform/Input.h"

#include <string>

class QWidget;

// Registers the picture as the cursor `name`: its pixels of colour
// `transparent` are left out, the hot spot is in the picture's pixels. A
// name registered before keeps its number and its first picture.
TCursor RegisterNamedCursor(const std::string& name, const TBitmap& picture, TColor transparent, TPoint hotSpot);
// The number of the cursor registered under `name`, crDefault when none.
TCursor NamedCursor(const std::string& name);
// The hot spot of a registered cursor, (-1, -1) for any other number.
TPoint NamedCursorHotSpot(TCursor c);

// Platform layer only: gives the widget the registered cursor c; false
// when c is no registered cursor.
bool ApplyNamedCursor(QWidget* widget, TCursor c);
