#pragma once
// Windows the pointer passes through: a hint or a focus frame floats over
// the window below it, and the pointer must stay on that window (else it
// sees the pointer leave when the floating window is shown under the
// pointer, and takes the hint down).
//
// Qt's flag for it (WindowTransparentForInput) is not enough on X11: Qt
// makes the window anew when it is first shown and the new window takes
// the pointer. There the window is given an empty input shape after each
// show; on other window systems the flag does it.

class QWidget;

// Lets the pointer pass through the top-level window of w; call it right
// after w is shown.
void PassPointerThrough(QWidget* w);
