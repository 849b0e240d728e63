#pragma once
// Input as the user gives it, sent through the platform's event path to a
// control (mouse buttons, pointer entering and leaving, keys). For the tests
// and benchmarks that drive windows as a person does; the program itself
// never links it.

#include "platform/Controls.h"

void SendMouseDown(TControl& c, int x, int y, TMouseButton button = mbLeft);
void SendMouseUp(TControl& c, int x, int y, TMouseButton button = mbLeft);
// The pointer moved to (x, y), with the left button held when held is set.
void SendMouseMove(TControl& c, int x, int y, bool held = true);
// Press and release at (x, y).
void SendClick(TControl& c, int x, int y);
// A turn of the wheel over (x, y): delta 120 a notch away from the user,
// negative towards the user.
void SendMouseWheel(TControl& c, int delta, int x = 1, int y = 1);
void SendMouseEnter(TControl& c);
void SendMouseLeave(TControl& c);
// The context-menu request of a right click at (x, y), as the window
// system sends it after the button.
void SendContextMenu(TControl& c, int x, int y);
// A key down and/or up with the virtual key code; text is the character it types.
void SendKeyDown(TControl& c, int virtualKey, TShiftState shift = {}, const std::string& text = "");
void SendKeyUp(TControl& c, int virtualKey, TShiftState shift = {});
// One repeat of a held key, as some window systems send it: a repeated
// key-up followed by a repeated key-down.
void SendKeyRepeat(TControl& c, int virtualKey, TShiftState shift = {});
// A mouse press then a release on item i of the list, where the window
// system delivers them (the list's item area).
void SendClickItem(TListBox& list, int item);
// The close box of the control's window, as the window manager sends it.
void SendCloseBox(TControl& window);
// Makes the control's window the active one (so focus changes take effect).
void ActivateWindowOf(TControl& c);

// Keys as a person presses them on the window of c: each goes to whatever
// control has the focus at that moment (a key that moves the focus sends
// the next one elsewhere), a key down then a key up as separate events.
void PressKey(TControl& window, int virtualKey, TShiftState shift = {}, const std::string& text = "");
// Types text character by character, as PressKey does.
void TypeKeys(TControl& window, const std::string& text);
// A key down then a key up on the window of c as the window system delivers
// them, through the platform's own event path: to the window that holds
// the keyboard (an open pop-up, such as a drop-down list, grabs it while it
// shows, and a modal message box over the windows takes it while it
// shows), offered to the program's shortcuts first, then given to the
// control with the focus there.
void PressSystemKey(TControl& window, int virtualKey, TShiftState shift = {}, const std::string& text = "");
// The control of c's window that has the keyboard focus (null when none).
TControl* FocusedControl(TControl& window);
// Whether a pop-up window (an open drop-down list, a menu) shows; it holds
// the keyboard and the mouse while it does.
bool PopupShown();

// Mouse on a tree's items: positions are in the item area's client pixels
// (TTreeView::DisplayRect, CheckBoxRect).
class TTreeView;
void SendMouseDown(TTreeView& t, int x, int y, TMouseButton button = mbLeft);
void SendMouseUp(TTreeView& t, int x, int y, TMouseButton button = mbLeft);
// Press and release at (x, y).
void SendClick(TTreeView& t, int x, int y, TMouseButton button = mbLeft);
// A double click as the window system delivers it: press, release, the
// double-click press, release.
void SendDblClick(TTreeView& t, int x, int y);

// Mouse and keys on a grid's window: mouse positions are in the cell
// area's client pixels, keys go to the grid.
// shift: the keys held (ssShift, ssCtrl, ssAlt) with the event.
class TGridView;
void SendMouseDown(TGridView& v, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
void SendMouseUp(TGridView& v, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
// The pointer moved to (x, y) with the buttons (ssLeft, ssRight) and keys of
// held.
void SendMouseMove(TGridView& v, int x, int y, TShiftState held);
// Press and release at (x, y).
void SendClick(TGridView& v, int x, int y, TShiftState shift = {});
// A double click as the window system delivers it: press, release, the
// double-click press, release.
void SendDblClick(TGridView& v, int x, int y, TShiftState shift = {});
// A click (press, release) and a double click (press, release, press,
// release at one place) of the left button at (x, y) of the cell area, as
// the window system delivers them through the platform's own event path:
// each event to the window under the pointer at that moment (a window the
// first click brought up there, such as an editor on the cell, takes what
// follows), the second press within the double-click time.
void SystemClick(TGridView& v, int x, int y);
void SystemDblClick(TGridView& v, int x, int y);
// The pointer left the cell area.
void SendMouseLeave(TGridView& v);
// The pointer moved, no button held, to (x, y) of the cell area, delivered
// as the window system delivers it: to the window that is under that point
// of the screen now, which may be another one lying over the grid there (a
// window that does not take the pointer lets it through). When that window
// changes, the one the pointer was over before gets a leave.
void MovePointerOver(TGridView& v, int x, int y);
// The pointer rests at (x, y) long enough for a hint (the window system's
// tool-tip request).
void SendHintRequest(TGridView& v, int x, int y);
void SendKeyDown(TGridView& v, int virtualKey, TShiftState shift = {}, const std::string& text = "");
void SendKeyUp(TGridView& v, int virtualKey, TShiftState shift = {});
// A turn of the wheel over the cell area (delta as above).
void SendMouseWheel(TGridView& v, int delta, int x = 1, int y = 1, TShiftState shift = {});
// Presses the mouse on the thumb of the grid's vertical (or horizontal)
// scroll bar, drags it by Pixels along the bar in Steps moves, and releases
// it unless Release is false (then ReleaseScrollThumb does).
void DragScrollThumb(TGridView& v, bool vertical, int pixels, int steps = 4, bool release = true);
void ReleaseScrollThumb(TGridView& v, bool vertical);
// A press then a release on a part of a scroll bar: the arrow that scrolls
// back (up or left) or on (down or right), or the page area before or
// after the thumb. Of a grid's window's own bars, or of a scroll bar control
// (TScrollBar).
enum class TScrollBarPart { LineBack, LineOn, PageBack, PageOn };
void ClickScrollBar(TGridView& v, bool vertical, TScrollBarPart part);
void ClickScrollBar(TControl& scrollBar, TScrollBarPart part);
// A scroll bar of a grid's window as it stands: range, page, position,
// shown and enabled, and its thumb's and track's lengths in pixels.
struct TScrollBarState {
    int Min = 0, Max = 0, Page = 0, Pos = 0;
    bool Visible = false, Enabled = false;
    int ThumbLength = 0, TrackLength = 0;
};
TScrollBarState ScrollBarStateOf(TGridView& v, bool vertical);
// The strip along the bottom of a grid's window (its floating footer), in
// the strip's own pixels: a press then a release, the pointer resting for a
// hint, the pointer leaving.
void SendStripClick(TGridView& v, int x, int y, TMouseButton button = mbLeft);
void SendStripHintRequest(TGridView& v, int x, int y);
void SendStripMouseLeave(TGridView& v);
// Where the last DragScrollThumb left the pointer (screen coordinates).
TPoint ScrollThumbDragPoint(TGridView& v, bool vertical);

// Drags from another window or program over a window that takes drops
// (RegisterDragDrop), delivered to its client area at (x, y) as the window
// system delivers them: the data, the effects the source allows
// (DROPEFFECT_* bits) and the keys and buttons held. Each answers the
// effect the window took (DROPEFFECT_NONE: it refused). A move and the drop
// carry the data of the last enter.
struct TDragData {
    std::string Text;
    std::string RTF;
    std::vector<std::string> Files;  // local files
    std::string URL;
    // Other types, by MIME type, as raw bytes.
    std::vector<std::pair<std::string, std::string>> Raw;
};
int SendDragEnter(TWinControl& w, int x, int y, const TDragData& data, int okEffects = 3, TShiftState keys = {ssLeft});
int SendDragMove(TWinControl& w, int x, int y, int okEffects = 3, TShiftState keys = {ssLeft});
void SendDragLeave(TWinControl& w);
int SendDrop(TWinControl& w, int x, int y, int okEffects = 3, TShiftState keys = {});
// Enter, one move and the drop at (x, y).
int DropOn(TWinControl& w, int x, int y, const TDragData& data, int okEffects = 3, TShiftState keys = {});

// A press on from's cell area at (x0, y0), Steps moves of the pointer to
// (x1, y1) on to's cell area and the release there, as a person drags: the
// whole gesture is queued first and then delivered (the moves and the
// release go to the pressed window, as the window system sends them while
// a button is held), so that a drag loop a move starts receives the moves
// and the release that follow.
void DragWithMouse(TGridView& from, int x0, int y0, TGridView& to, int x1, int y1, int steps = 6,
                   TShiftState keys = {});
