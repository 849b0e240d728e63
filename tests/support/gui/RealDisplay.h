#pragma once
// What the tests that need a real X server use: the pointer moved by the X
// server itself (so the server, not the test, decides which window it is
// in and sends the crossing events), and windows a window manager places.
// Such tests run in CTest's x11_* entries (tests/scripts/x11_run.sh starts
// Xvfb and openbox); in the offscreen runs they are skipped.

#include "platform/Input.h"

#include <functional>

class TControl;

// Whether the tests run on a real X server. Fails the calling test when
// x11_run.sh started it and yet the X11 platform is not in use.
bool OnRealDisplay();
// Processes events until Done() holds (true) or Ms milliseconds passed
// (false).
bool PumpUntil(const std::function<bool()>& Done, int Ms);
// Processes events for Ms milliseconds.
void PumpFor(int Ms);
// Waits, processing events, until the window of c is shown on the screen
// and placed by the window manager; false after a minute (a hang).
bool WaitUntilExposed(TControl& c);
// Waits, processing events, until the window of c is the active one (the
// one that gets the keys); false after a minute (a hang).
bool WaitUntilActive(TControl& c);
// Moves the pointer to a screen position as the X server moves it (the
// server sends motion and crossing events to the windows it passes).
void MoveRealPointer(int ScreenX, int ScreenY);
// A key (with the modifier keys of Shift held round it) and a double click
// of the left button at a screen position, as the X server gets
// them from a keyboard and a mouse (its XTEST extension): the server sends
// them where it sends a person's input, to the window that holds the
// keyboard (an open pop-up's grab included) or lies under the pointer.
// Each returns once the program has taken the events in (true), or false
// when it has not after a minute (a hang) or the server cannot be driven.
bool PressRealKey(int VirtualKey, TShiftState Shift = {});
bool DoubleClickReal(int ScreenX, int ScreenY);
