/*
 * Translates keys between Qt key codes and the platform's virtual-key numbers, and works out the
 * character a key press yields. VirtualKeyFromQtKey gives keypad digits and operators their
 * numeric-pad codes when the keypad flag is set, and maps every other key by one shared table.
 * QtKeyFromVirtualKey and QtModifiersOfKey go the other way for synthesised events, with the
 * keypad state moving into the modifiers. The two directions are not inverses: several Qt keys
 * share one virtual key, and the reverse table covers fewer keys.
 */
#include "platform/KeyCodes.h"

#include <Qt>

// --- key translation ------------------------------------------------------------------

int VirtualKeyFromQtKey(int k, bool keypad)
{
    // Keypad keys not listed here, such as Enter or the arrows, fall through to the general
    // mapping.
    if (keypad) {
        // Keypad Qt::Key_7 gives VK_NUMPAD0 + 7 = 0x67.
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return VK_NUMPAD0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        default: break;
        }
    }
    // Qt's letter and digit codes equal the upper-case ASCII codes, so Qt::Key_C gives 'C' (0x43).
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    // F13..F24 give VK_F1 + 12 .. VK_F1 + 23, beyond the declared F-key constants.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // The shifted and unshifted characters of one key share its OEM code: both ':' and ';' give
    // VK_OEM_1.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    // 0 means the key has no virtual key.
    default: return 0;
    }
}

TKeyChar KeyPressChar(int vk, TShiftState shift, const std::u16string& text)
{
    bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt);
    switch (vk) {
    // Ctrl+Enter gives line feed 10, plain Enter gives carriage return 13, and Alt+Enter gives
    // nothing.
    case VK_RETURN: return alt ? 0 : (ctrl ? 10 : 13);
    case VK_ESCAPE: return 27;
    // Ctrl+Backspace gives DEL (127).
    case VK_BACK: return alt ? 0 : (ctrl ? 127 : 8);
    case VK_TAB: return ctrl || alt ? 0 : 9;
    default: break;
    }
    // Ctrl alone on a letter gives its control code, so Ctrl+C gives 'C' - 'A' + 1 = 3; any other
    // key with Ctrl alone gives nothing.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z') return TKeyChar(vk - 'A' + 1);
        return 0;
    }
    // Alt alone gives nothing, while Ctrl and Alt together fall through to the typed text.
    if (alt && !ctrl) return 0;
    if (text.empty()) return 0;
    TKeyChar c = text[0];
    // Only the first UTF-16 unit of the text is used, and a control character there is dropped.
    if (c < 32 || c == 127) return 0;
    return c;
}

int QtKeyFromVirtualKey(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    // Numeric-pad codes map to the plain digit keys; QtModifiersOfKey adds the keypad flag for
    // them.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    // Both VK_DECIMAL and VK_OEM_PERIOD give Key_Period.
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_OEM_PERIOD: return Qt::Key_Period;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_MINUS: return Qt::Key_Minus;
    default: return 0;
    }
}

int QtModifiersOfKey(TShiftState s, int vk)
{
    Qt::KeyboardModifiers m;
    if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
    if (s.Contains(ssAlt)) m |= Qt::AltModifier;
    // Only the numeric-pad digits and VK_DECIMAL get the keypad flag; VK_ADD and the other pad
    // operators do not.
    if (vk == VK_DECIMAL || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)) m |= Qt::KeypadModifier;
    return m.toInt();
}
