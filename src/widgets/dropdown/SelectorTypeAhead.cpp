/*
 * Collects typed key characters into a lookup text, which a one-shot 500 ms timer empties.
 */
#include "widgets/dropdown/SelectorTypeAhead.h"

namespace {
constexpr int TypeAheadInterval = 500;
} // namespace

TSelectorTypeAhead::TSelectorTypeAhead()
{
    FTimer.SetEnabled(false);
    FTimer.SetInterval(TypeAheadInterval);
    FTimer.SetOnTimer([this] {
        // Disabling the timer inside its own handler makes each count fire only once.
        FTimer.SetEnabled(false);
        FText.clear();
    });
}

bool TSelectorTypeAhead::Add(int Key, TShiftState Shift)
{
    // Compared as key codes, so only upper-case letter codes qualify; Shift is allowed and only
    // Ctrl rejects the key.
    const bool typing = Key == ' ' || (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
    if (!typing || Shift.Contains(ssCtrl)) return false;
    FText += static_cast<char>(Key);
    FTimer.SetEnabled(true);
    return true;
}
