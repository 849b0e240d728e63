#pragma once
// The type-ahead of a picker's item list: the keys of letters, digits and
// the space bar, as their upper-case key codes, collect into a text that
// the list looks its items up by. 500 ms after the first key the text is
// emptied (further keys do not restart the count).
//
// TInternalCall marks a selection a picker makes itself (by a key or the
// wheel), during which the list's selection report keeps the pop-up open.

#include "platform/Input.h"
#include "platform/Timer.h"

#include <string>

class TSelectorTypeAhead {
public:
    TSelectorTypeAhead();
    // Appends the key's character and starts the count; false (nothing
    // appended) for any other key and with Ctrl held.
    bool Add(int Key, TShiftState Shift);
    const std::string& Text() const { return FText; }
    TTimer& Timer() { return FTimer; }
    void Stop() { FTimer.SetEnabled(false); }

private:
    TTimer FTimer;
    std::string FText;
};

// Sets the flag for its lifetime.
class TInternalCall {
public:
    explicit TInternalCall(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TInternalCall() { FFlag = false; }
    TInternalCall(const TInternalCall&) = delete;
    TInternalCall& operator=(const TInternalCall&) = delete;

private:
    bool& FFlag;
};
