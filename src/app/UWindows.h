#pragma once
// The windows of the program and when they are made.
//
// The main window is made first: its start-up reads the settings and loads
// the language before any other window exists. Every other window is made
// when it is first needed (Window, Show_Window, or Need_Window from the
// folders below: a step button, a window that opens another) and kept
// until Destroy_Windows; Create_Remaining_Windows makes all of them at
// once, in the table's order. A window applies its texts when it is made,
// so one made after a language change shows the new language; its data is
// loaded each time it is shown, whenever it was made.
//
// A window that is not built yet has no entry in the window table
// (UWindows.cpp) and Window() answers nullptr for it; it joins by adding
// its line there.

#include "core/UWindowIds.h"
#include "platform/Forms.h"

#include <string>
#include <vector>

// Makes the main window (its start-up runs with programFolder); the other
// windows wait until they are needed.
void Create_Main_Window(const std::string& programFolder);
// Makes every window that is not made yet, in the table's order.
void Create_Remaining_Windows();
// Create_Main_Window, then Create_Remaining_Windows.
void Create_Windows(const std::string& programFolder);
// Destroys the windows made, in reverse order.
void Destroy_Windows();
// The window, made now when it was not made yet; nullptr while there is
// no main window or no such window is built.
TForm* Window(TWindowId id);
// The window when it is made already, nullptr otherwise (makes nothing).
TForm* Made_Window(TWindowId id);
// The windows made, in the order they were made.
std::vector<TWindowId> Created_Windows();
// Shows the window modally (made first when needed); mrNone when it does
// not exist.
int Show_Window(TWindowId id);
